/*
 * Decides what a dialog does with a clicked link. "app:" text runs the label's command. Web links
 * with a host and mail links open outside the program. "file:" links open only when their resolved
 * path lies inside the resolved resources folder, and anything else is ignored.
 */
#include "vordix/windows/DialogLinks.h"

#include <QFileInfo>
#include <QUrl>

namespace vordix::windows {

LinkAction classifyLink(const QString& link, const QString& resourcesFolder)
{
    if (link.startsWith(QLatin1String("app:")))
        return LinkAction::Command;
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? LinkAction::Ignore : LinkAction::Open;
    if (scheme == QLatin1String("mailto"))
        return LinkAction::Open;
    if (scheme != QLatin1String("file") || resourcesFolder.isEmpty())
        return LinkAction::Ignore;
    // A document of ours: it must lie under the resources folder once links
    // and ".." are resolved.
    const QString document = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString root = QFileInfo(resourcesFolder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing document or folder
    // is ignored.
    if (document.isEmpty() || root.isEmpty())
        return LinkAction::Ignore;
    // The added separator keeps a sibling such as "/res2/a" from passing for root "/res"; the root
    // folder itself is ignored too.
    return document.startsWith(root + QLatin1Char('/')) ? LinkAction::Open : LinkAction::Ignore;
}

} // namespace vordix::windows
