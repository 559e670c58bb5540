/*
 * Keeps the process-wide language. ChooseLanguage turns the setting and the system locale into a
 * Language. UseLanguage installs or removes the one English translator and records the outcome in
 * file-static state. The path helpers read that state to prefer an English variant of a shipped
 * file when one exists, so they give English paths only after UseLanguage succeeded.
 */
#include "language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>

namespace {

Language current = Language::Chinese;
// The English translation while it is installed; the application owns it,
// so it ends with the application.
QPointer<QTranslator> installed;

} // namespace

Language ChooseLanguage(const QString &setting, const QLocale &system)
{
    const QString s = setting.trimmed().toLower();
    if (s == QLatin1String("zh"))
        return Language::Chinese;
    if (s == QLatin1String("en"))
        return Language::English;
    // An empty setting, "auto" or any unknown value lands here.
    return system.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

bool UseLanguage(Language language)
{
    // The earlier translator goes first, so repeated calls never stack two.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Reset before loading, so a failed load leaves the state Chinese, matching the removed
    // translator.
    current = Language::Chinese;
    if (language == Language::Chinese)
        return true;
    // Parented to the application; the QPointer turns null if the application deletes it.
    auto *english = new QTranslator(QCoreApplication::instance());
    if (!english->load(QStringLiteral(":/i18n/quellmor_en.qm"))) {
        delete english;
        return false;
    }
    QCoreApplication::installTranslator(english);
    installed = english;
    current = Language::English;
    return true;
}

Language CurrentLanguage()
{
    return current;
}

QString ShippedFile(const QString &programFolder, const QString &folder, const QString &name)
{
    if (current == Language::English) {
        const QString english = programFolder + folder + QStringLiteral("/en/") + name;
        if (QFileInfo::exists(english))
            return english;
    }
    // The fallback is returned whether or not it exists.
    return programFolder + folder + QLatin1Char('/') + name;
}

QString LanguageTag(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh-CN");
}

QString TextPicture(const QString &programFolder, const QString &name)
{
    if (current == Language::English) {
        const QString english = programFolder + QStringLiteral("/img/en/") + name;
        if (QFileInfo::exists(english))
            return english;
    }
    return programFolder + QStringLiteral("/img/") + name;
}
