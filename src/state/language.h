#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The language of the windows. Chinese is the language the program is
// written in; English is its one translation, embedded in the program.
enum class Language { Chinese, English };

// The values of the lang setting: the system's language, or either one.
inline const QStringList LanguageSettings{QStringLiteral("auto"), QStringLiteral("zh"), QStringLiteral("en")};

// The language a setting asks for: "zh" and "en" force one; anything else
// follows the system, Chinese when its language is Chinese, English
// otherwise.
Language ChooseLanguage(const QString &setting, const QLocale &system);

// Makes the application speak the language: installs the English
// translation, or removes it for Chinese. Needs the application object, which
// owns the translation. Before any window is made, since windows take their
// texts when built. False when the translation could not be loaded: the
// program then stays Chinese.
bool UseLanguage(Language language);

// The language UseLanguage last made current; Chinese before any call.
Language CurrentLanguage();

// A picture of the data set that carries text: the English set's picture
// (img/en/<name>) when English is in use and the picture is there, the
// Chinese one (img/<name>) otherwise.
QString TextPicture(const QString &programFolder, const QString &name);

// A shipped file of the program folder in the language in use:
// <folder>/en/<name> when English is in use and that file is there,
// <folder>/<name> otherwise. folder is relative to the program folder and
// starts with a slash ("/web/xml").
QString ShippedFile(const QString &programFolder, const QString &folder, const QString &name);

// The language's tag as a web server is told it: "zh-CN" or "en".
QString LanguageTag(Language language);
