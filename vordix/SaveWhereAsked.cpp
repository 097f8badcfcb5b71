/*
 * Asks the user for a place and saves there, in a loop; a failed save shows a warning built from
 * the place and its outcome, then asks again.
 */
#include "vordix/SaveWhereAsked.h"

#include "vordix/MessageSink.h"

namespace vordix {

std::optional<std::filesystem::path>
saveWhereAsked(const std::function<std::optional<std::filesystem::path>()>& ask,
               const std::function<SaveOutcome(const std::filesystem::path&)>& save,
               const std::function<std::wstring(const std::filesystem::path&, const SaveOutcome&)>& failureText)
{
    for (;;) {
        const std::optional<std::filesystem::path> place = ask();
        if (!place)
            return std::nullopt;
        const SaveOutcome saved = save(*place);
        if (saved)
            return place;
        // The loop ends only by a save that succeeds or an ask that is cancelled.
        showMessage(MessageKind::Warning, failureText(*place, saved));
    }
}

} // namespace vordix
