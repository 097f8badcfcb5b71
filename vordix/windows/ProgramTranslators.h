#pragma once
// The translators of the program's language, installed in the Qt
// application while the object lives: for English the program's English
// texts ("Skat.en.qm" beside the program), for German Qt's own German texts
// (file dialogs and standard buttons are English by themselves). The
// platform application keeps one for the run; what is shown before it
// exists (the display check) or without it (the crash-report mode) makes
// its own.

#include <QByteArray>
#include <QTranslator>

class ProgramTranslators {
public:
    explicit ProgramTranslators(bool english);
    ~ProgramTranslators();
    ProgramTranslators(const ProgramTranslators&) = delete;
    ProgramTranslators& operator=(const ProgramTranslators&) = delete;

    // Whether the English translator is installed (also when the texts
    // could not be loaded: Qt keeps an empty translator).
    bool englishInstalled() const { return englishInstalled_; }
    // Whether Qt's own German texts are installed.
    bool qtGermanInstalled() const { return qtGermanInstalled_; }

private:
    QByteArray englishTexts_; // the translator reads from it while it is installed
    QTranslator english_;
    QTranslator qtGerman_;
    bool englishInstalled_ = false;
    bool qtGermanInstalled_ = false;
};
