#pragma once
// The hall records' cipher: AES-128 in ECB mode under the hall key, zero-padded to a whole
// number of blocks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "standins/lobby/HallFiles.h"

// The record enciphered; its length is the record's rounded up to a multiple of 16.
std::vector<uint8_t> EncipherHallRecord(const HallKey& key, const void* pRecord, size_t nLength);
// false when the length is 0 or not a multiple of 16.
bool DecipherHallRecord(const HallKey& key, const void* pData, size_t nLength, std::vector<uint8_t>& plain);
