#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/modules/paint/DecodeAhead.h"
#include "engine/modules/paint/PendingDecode.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "tests/engine/paint/PaintTestImages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A pps file of a picture whose every pixel differs from its neighbours.
Bytes PpsFile(uint16_t w, uint16_t h)
{
    std::vector<uint32_t> argb;
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
        argb.push_back(0x80000000u | (i * 0x9E3779B1u & 0x00FFFFFFu));
    ImageRecord image = TrueColorImage(w, h, argb, 1, IMAGE_ALPHA);
    Bytes file = PpsEncode(image, nullptr, PPS_MODE_BEST);
    FreeImageRecord(&image);
    return file;
}

void ExpectSameRecord(const ImageRecord& eager, const ImageRecord& taken)
{
    ASSERT_EQ(eager.byteSize, taken.byteSize);
    ASSERT_NE(taken.pixels, nullptr);
    EXPECT_EQ(std::memcmp(eager.pixels, taken.pixels, eager.byteSize), 0);
    EXPECT_EQ(eager.flags, taken.flags);
    EXPECT_EQ(eager.width, taken.width);
    EXPECT_EQ(eager.height, taken.height);
}

// The reader gets the same record whoever decoded it: itself before any worker, a worker
// that finished first, or a worker it waited for; a damaged file is a failure either way,
// with nothing left to free.
TEST(PendingDecode, TheReaderGetsWhatAnEagerDecodeMakesWhoeverDecodes)
{
    const Bytes file = PpsFile(96, 64);
    ImageRecord eager{};
    ASSERT_NE(PpsDecode(file.data(), file.size(), &eager), 0u);
    Bytes damaged = file;
    damaged.resize(damaged.size() - 9);
    ImageRecord refused{};
    ASSERT_EQ(PpsDecode(damaged.data(), damaged.size(), &refused), 0u);

    enum class Order { ReaderFirst, WorkerFinishedFirst };
    for (const Bytes* bytes : {static_cast<const Bytes*>(&file), static_cast<const Bytes*>(&damaged)}) {
        for (Order order : {Order::ReaderFirst, Order::WorkerFinishedFirst}) {
            SCOPED_TRACE(testing::Message() << (bytes == &file ? "whole" : "damaged") << " " << int(order));
            auto decode = std::make_shared<PendingDecode>(*bytes, PendingDecode::Format::Pps);
            DecodeAhead ahead;
            if (order == Order::WorkerFinishedFirst) {
                ahead.Add(decode);
                ASSERT_EQ(WaitDecodedAhead(*decode), "");
            }
            ImageRecord taken{};
            const bool ok = decode->Take(&taken);
            // Whatever a worker does after the reader has taken it changes nothing.
            decode->DecodeAhead();
            EXPECT_FALSE(decode->Ready());
            ASSERT_EQ(bytes == &file, ok);
            if (ok)
                ExpectSameRecord(eager, taken);
            else
                EXPECT_EQ(taken.pixels, nullptr);
            FreeImageRecord(&taken);
            EXPECT_FALSE(decode->Take(&taken)) << "taken twice";
        }
    }
    FreeImageRecord(&eager);
}

// Pictures loaded one after another and read in that order at once: each read finds its
// decode waiting, under way or done, and always gets the whole picture.
TEST(PendingDecode, ReadsRacingTheWorkersEachGetTheWholePicture)
{
    const Bytes file = PpsFile(160, 120);
    ImageRecord eager{};
    ASSERT_NE(PpsDecode(file.data(), file.size(), &eager), 0u);
    DecodeAhead ahead;
    std::vector<std::shared_ptr<PendingDecode>> decodes;
    for (int i = 0; i < 64; ++i) {
        decodes.push_back(std::make_shared<PendingDecode>(file, PendingDecode::Format::Pps));
        ahead.Add(decodes.back());
    }
    for (const auto& decode : decodes) {
        ImageRecord taken{};
        ASSERT_TRUE(decode->Take(&taken));
        ExpectSameRecord(eager, taken);
        FreeImageRecord(&taken);
    }
    FreeImageRecord(&eager);
}

// Pictures freed before their turn are skipped, and the workers end with what is queued and
// under way when they go, with every picture freed (the sanitizer's leak check).
TEST(PendingDecode, PicturesFreedBeforeTheirTurnAndWorkersThatGoLeaveNothing)
{
    const Bytes file = PpsFile(200, 150);
    for (bool bKeep : {false, true}) {
        std::vector<std::shared_ptr<PendingDecode>> kept;
        {
            DecodeAhead ahead;
            for (int i = 0; i < 32; ++i) {
                auto decode = std::make_shared<PendingDecode>(file, PendingDecode::Format::Pps);
                ahead.Add(decode);
                if (bKeep)
                    kept.push_back(decode);
            }
        }
        // What the workers decoded before they went is still there for its reader.
        for (const auto& decode : kept) {
            ImageRecord taken{};
            EXPECT_TRUE(decode->Take(&taken));
            FreeImageRecord(&taken);
        }
    }
}

} // namespace
