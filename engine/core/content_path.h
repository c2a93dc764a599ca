#pragma once
// Where a content file named by content (a scene, a template, a picture) lies: under the
// content folder, or under the generated folder for names that begin "generated/". A name that
// would lead outside its folder (absolute, or climbing out with "..") gives an empty path, which
// no file has. Safe to call from the load workers: it writes no log line.
#include <string>
#include <string_view>

namespace eng {

std::string contentFilePath(const std::string& contentDir, const std::string& generatedDir,
                            std::string_view relative);

}  // namespace eng
