/*
 * Maps an errno value to the program's reason text: a refused folder, a full disk or quota, a
 * read-only disk, or else the system's own strerror message converted from UTF-8.
 */
#include "skat/app/FileErrorCause.h"

#include "skat/app/SkatText.h"
#include "vordix/Utf8.h"

#include <cerrno>
#include <cstring>

namespace skat {

std::wstring fileErrorCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return text(TextKey::Grund_Ordner_nicht_beschreibbar);
    case ENOSPC:
    case EDQUOT: return text(TextKey::Grund_Datentraeger_voll);
    case EROFS: return text(TextKey::Grund_Datentraeger_schreibgeschuetzt);
    default: return formatText(TextKey::Grund_Systemmeldung, {vordix::fromUtf8(std::strerror(error))});
    }
}

} // namespace skat
