#pragma once
// A save to a place the user chooses (a report): the place is asked for and
// the file written there through the one safe save; a save that fails is
// told as a warning, with the place and why, and another place is asked
// for, until the file is saved or the user cancels.

#include "vordix/SafeSave.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vordix {

// ask: the place the user chose; nothing when cancelled. save: writes the
// file there. failureText: the warning for a place whose save failed so.
// The place the file was saved to; nothing when the user cancelled.
std::optional<std::filesystem::path>
saveWhereAsked(const std::function<std::optional<std::filesystem::path>()>& ask,
               const std::function<SaveOutcome(const std::filesystem::path&)>& save,
               const std::function<std::wstring(const std::filesystem::path&, const SaveOutcome&)>& failureText);

} // namespace vordix
