#pragma once
// Why a file could not be made, written or set aside, as the program's
// messages say it after a colon: the folder the user may not write, a full
// or read-only disk, or what the system reports.

#include <string>

namespace skat {

std::wstring fileErrorCause(int error);

} // namespace skat
