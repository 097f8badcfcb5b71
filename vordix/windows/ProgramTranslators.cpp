#include "vordix/windows/ProgramTranslators.h"

#include "vordix/File.h"
#include "vordix/WinFilePath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>

ProgramTranslators::ProgramTranslators(bool english)
{
    if (english) {
        // Read through the framework: the toolkit would look for a program
        // folder whose name is not UTF-8 under another name.
        const std::optional<std::string> texts = vordix::readFileBytes(
            WIN_FILEPATH::toFsPath(WIN_FILEPATH::standardFolderPath(FOLDER_PROGRAM)) / "Skat.en.qm");
        if (texts)
            englishTexts_ = QByteArray::fromStdString(*texts);
        if (!texts
            || !english_.load(reinterpret_cast<const uchar*>(englishTexts_.constData()),
                              static_cast<int>(englishTexts_.size())))
            qDebug() << "*** Kann Übersetzung nicht laden!";
        // Qt keeps even an empty translator (and then answers false).
        QCoreApplication::installTranslator(&english_);
        englishInstalled_ = true;
    } else if (qtGerman_.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtGermanInstalled_ = QCoreApplication::installTranslator(&qtGerman_);
    }
}

ProgramTranslators::~ProgramTranslators()
{
    if (englishInstalled_)
        QCoreApplication::removeTranslator(&english_);
    if (qtGermanInstalled_)
        QCoreApplication::removeTranslator(&qtGerman_);
}
