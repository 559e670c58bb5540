#include "language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

namespace {

Language current = Language::Chinese;

std::unique_ptr<QTranslator> &Installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

Language ChooseLanguage(const QString &setting, const QLocale &system)
{
    const QString s = setting.trimmed().toLower();
    if (s == QLatin1String("zh"))
        return Language::Chinese;
    if (s == QLatin1String("en"))
        return Language::English;
    return system.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

bool UseLanguage(Language language)
{
    std::unique_ptr<QTranslator> &translator = Installed();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    current = Language::Chinese;
    if (language == Language::Chinese)
        return true;
    auto english = std::make_unique<QTranslator>();
    if (!english->load(QStringLiteral(":/i18n/quellmor_en.qm")))
        return false;
    QCoreApplication::installTranslator(english.get());
    translator = std::move(english);
    current = Language::English;
    return true;
}

Language CurrentLanguage()
{
    return current;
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
