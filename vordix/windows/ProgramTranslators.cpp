#include "vordix/windows/ProgramTranslators.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>

ProgramTranslators::ProgramTranslators(bool english)
{
    if (english) {
        if (!english_.load(QCoreApplication::applicationDirPath() + QStringLiteral("/Skat.en.qm")))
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
