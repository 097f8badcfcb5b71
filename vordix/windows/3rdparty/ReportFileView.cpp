/*
 * Supplies what a detail view shows of a report file: a size label from the file system, and the
 * file's first bytes, judged as text or binary by a byte scan and, if wanted, laid out as a hex
 * dump. The functions share no state, and failures give a placeholder such as "?" or empty data.
 */
#include "vordix/windows/3rdparty/ReportFileView.h"

#include "vordix/File.h"
#include "vordix/Utf8Path.h"

#include <filesystem>

namespace crash {

QString sizeText(const std::wstring& path)
{
    std::error_code error;
    const auto size = static_cast<qint64>(std::filesystem::file_size(vordix::pathFromWide(path), error));
    if (error)
        return QStringLiteral("?");
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" Byte");
    // Sizes from 1024 bytes up are divided by 1000 and truncated, so 1500 bytes gives "1 KB" and
    // 2047 gives "2 KB".
    return QString::number(size / 1000) + QStringLiteral(" KB");
}

bool looksBinary(const QByteArray& data)
{
    const int n = static_cast<int>(std::min<qsizetype>(data.size(), 10000));
    int others = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if ((c >= 32 && c <= 126) || (c >= 9 && c <= 13))
            continue;
        // A whole UTF-8 sequence is text on this platform.
        const int length = c >= 0xc2 && c < 0xe0 ? 2 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xf0 && c < 0xf5 ? 4 : 0;
        // A lead byte counts as text only when all its continuation bytes (10xxxxxx) fall inside
        // the scanned range: C3 A9 passes, but a lone C3 at the end does not.
        bool sequence = length > 0 && i + length <= n;
        for (int k = 1; sequence && k < length; ++k)
            sequence = (static_cast<unsigned char>(data[i + k]) & 0xc0) == 0x80;
        if (sequence) {
            i += length - 1;
            continue;
        }
        // The fifth stray byte decides binary, and empty data gives false.
        if (++others > 4)
            return true;
    }
    return false;
}

QString hexDump(const QByteArray& data)
{
    QString out;
    for (qsizetype line = 0; line < data.size(); line += 16) {
        // Zeroed, so a short last line is padded with 00 words and '.' characters.
        unsigned char bytes[16] = {};
        for (int i = 0; i < 16 && line + i < data.size(); ++i)
            bytes[i] = static_cast<unsigned char>(data[line + i]);
        out += QStringLiteral("0x")
               + QStringLiteral("%1").arg(static_cast<qulonglong>(line), 8, 16, QLatin1Char('0')).toUpper()
               + QStringLiteral(": ");
        for (int w = 0; w < 4; ++w) {
            // The bytes are read as little-endian words, so 01 02 03 04 prints as 04030201. The
            // top byte is widened first so that shifting it by 24 stays unsigned.
            const quint32 word = bytes[w * 4] | (bytes[w * 4 + 1] << 8) | (bytes[w * 4 + 2] << 16)
                                 | (static_cast<quint32>(bytes[w * 4 + 3]) << 24);
            out += QStringLiteral("%1 ").arg(word, 8, 16, QLatin1Char('0')).toUpper();
        }
        for (unsigned char c : bytes)
            out += c >= 32 && c <= 126 ? QChar(c) : QChar('.');
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray fileStart(const std::wstring& path)
{
    const std::optional<std::string> start = vordix::readFileBytes(vordix::pathFromWide(path), 32768);
    return start ? QByteArray::fromStdString(*start) : QByteArray();
}

} // namespace crash
