#pragma once
// When a written file is durable. On the desktop a file is on the disk once the write that made
// it returned (SQLite syncs its own). In the browser files live in memory and are durable once
// their folder was copied to the page's IndexedDB: writes are counted until that copy answers.
#include <string>

namespace eng::durable {

// Whether `folder` keeps its files across runs, with what an earlier run left there; false (said
// in the log) when its writes last this run only.
bool open(const std::string& folder);
// A write into a durable folder has finished.
void wrote();
// Writes that finished but are not durable yet, and writes that never became durable.
int pending();
int failed();

}  // namespace eng::durable
