#pragma once
// What a link in a dialog may do: run the label's command ("app:"), open
// outside the program (web and mail addresses, documents under the
// resources folder) or nothing. Apart from the dialog so that it is
// testable alone.

#include <QString>

namespace vordix::windows {

enum class LinkAction { Command, Open, Ignore };

// A "file:" link opens only when it names a document that lies under the
// resources folder once links and ".." are resolved.
LinkAction classifyLink(const QString& link, const QString& resourcesFolder);

} // namespace vordix::windows
