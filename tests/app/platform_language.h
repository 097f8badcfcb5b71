#pragma once
// The program started in a test in English: the program's platform
// application is made before the program object, which keeps it, and reads
// the language once. The text table is read again for it; the forms'
// translation lies in the build's program folder, not beside the test. A
// fixture derives from it before the fixture that starts the program.

#include "skat/app/SkatText.h"
#include "vordix/windows/WinApplication.h"

#include <QCoreApplication>
#include <QTranslator>

#include <optional>
#include <string>

class PlatformLanguage {
protected:
    explicit PlatformLanguage(bool inEnglish) : english(inEnglish)
    {
        if (!english)
            return;
        WIN_APPLICATION::LanguageStore store;
        store.read = []() -> std::optional<std::wstring> { return L"English"; };
        store.write = [](const std::wstring&) {};
        WIN_APPLICATION::instance(std::move(store));
        SKAT_TEXT::destroyInstance();
        if (forms.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")))
            QCoreApplication::installTranslator(&forms);
    }
    ~PlatformLanguage()
    {
        if (!english)
            return;
        QCoreApplication::removeTranslator(&forms);
        SKAT_TEXT::destroyInstance();
        WIN_APPLICATION::destroyInstance();
    }
    QTranslator forms;
    const bool english;
};
