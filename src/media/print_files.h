#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "media/picture.h"

/// Pictures on their way to a receipt printer, whose image instruction names a file.
///
/// A file's name follows from what it shows, so a reprint replaces it. Because such names can be guessed,
/// the files go into a folder that the caller has just made sure only this user can enter.
namespace tessaron::media {

/// Writes the print rendition of a cached picture and answers the file's path.
Result<std::filesystem::path> export_picture(const std::filesystem::path& folder, std::string_view url,
                                             Picture picture);

/// Writes a PNG that the front end drew, exactly as received, and answers the file's path.
Result<std::filesystem::path> export_raster(const std::filesystem::path& folder, std::string_view bytes);

}  // namespace tessaron::media
