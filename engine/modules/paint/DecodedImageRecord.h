#pragma once

#include <cstddef>

#include "engine/modules/paint/ImageRecord.h"

struct DecodedImage;

// Fills a record from a decoded image file: flags, frames and their durations (delay x 10
// ms, 40 when 0), palette and key; a transparent flag that no pixel uses is dropped.
// `singleFrame` keeps only the first frame (icons). out's colorKey is kept for true-colour
// images without a transparent colour. False when the image is too large for a record.
// A single frame already in the record's layout (true colour, or indices without alpha)
// is not copied: the record takes its block, and the image's frame is left empty.
bool MakeImageRecord(DecodedImage& image, bool singleFrame, ImageRecord* out);
// The record MakeImageRecord would make of a true-colour PNG without a transparent colour,
// from its header alone (ReadPngTrueColorHeader): every field but the pixels, which the
// first reader decodes from the copy of the file kept in pending.
bool MakePendingPngRecord(const DecodedImage& header, const uint8_t* file, size_t size, ImageRecord* out);
