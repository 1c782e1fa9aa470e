// Conversion of readout files into the event store.
//
// convertData takes one readout file of one reader, sorts its events, drops
// duplicates, merges them into the reader's event files under ODCZYTY and
// writes the rest into one new event file, then updates the presence cache
// MISC/OBECNOSC.CCH. actCache updates only the presence cache.
//
// Paths of the store are relative to the current directory (the data
// directory). Neither operation can be aborted: they drive the progress bar
// and pump, but never look at the abort flag.
#pragma once
#include <cstdint>
#include <string>

#include "platform/progress.h"

namespace velcomm {

// Attempts to replace the presence cache while another process holds it,
// after the first, 100 ms apart.
inline constexpr int kCacheWriteRetries = 100;
inline constexpr uint32_t kCacheRetryMs = 100;

// `readoutPath` is a file-system path (UTF-8; '\' separators allowed), relative
// paths resolved against the current directory.
// Results: 0 done; 1 file error (the readout cannot be opened or read, lines
// of two readers, an event file cannot be opened, read or written); 3 out of
// memory; 12 empty readout; 13 bad readout or bad event file.
// The bar runs 0..201: up to 100 while reading the readout, 101..201 while
// merging.
uint8_t convertData(const std::string& readoutPath, const VelProgress* progress);

// Results: 0 done; 1 the readout cannot be opened, the cache reads short, or
// the cache cannot be replaced (also when still held after the retries); 12
// empty readout; 13 readout size not a whole number of lines. A bad or short
// line ends the reading without error. The bar's range is 0..100; it ends at
// position 201, which the bar clamps.
uint8_t actCache(const std::string& readoutPath, const VelProgress* progress);

} // namespace velcomm
