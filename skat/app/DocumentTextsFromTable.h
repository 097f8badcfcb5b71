#pragma once
// Lets the framework's document messages (a file that cannot be written,
// opened or read, a full disk) come from the program's text table in the
// user's language.

namespace skat {

// Installs the look-up; the text object must exist (call after start-up
// read the text file).
void installDocumentTextsFromTable();

} // namespace skat
