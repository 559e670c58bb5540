#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

// The English translation is complete: lupdate, run over the sources as
// they are now, finds no text without an English one and no English one
// whose text is gone; every Chinese text in the sources goes through the
// translation; and each English text takes the same arguments as its
// Chinese.
namespace {

const QString SourceDir = QStringLiteral(QUELLMOR_SOURCE_DIR);
const QString Lupdate = QStringLiteral(QUELLMOR_LUPDATE);
const QString Committed = SourceDir + QStringLiteral("/translations/quellmor_en.ts");

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

QList<Message> ReadTs(const QString &path, QString *sourceLanguage = nullptr, QString *language = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            if (sourceLanguage)
                *sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
            if (language)
                *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            m = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("translation")) {
            // A text with a count (%n) has a translation for each plural
            // form: each is checked as a message of its own.
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            QString text;
            bool forms = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                    break;
                if (xml.isCharacters())
                    text += xml.text();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    forms = true;
                    m.translation = xml.readElementText();
                    messages << m;
                }
            }
            if (!forms) {
                m.translation = text;
                messages << m;
            }
        }
    }
    if (xml.hasError())
        qFatal("%s:%lld: %s", qPrintable(path), xml.lineNumber(), qPrintable(xml.errorString()));
    return messages;
}

// lupdate over src/ and tools/ into a copy of the committed file, keeping
// texts that are gone from the sources (marked vanished).
QList<Message> UpdatedCopy(const QTemporaryDir &dir)
{
    const QString copy = dir.filePath(QStringLiteral("quellmor_en.ts"));
    if (!QFile::copy(Committed, copy))
        qFatal("cannot copy %s", qPrintable(Committed));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(Lupdate, {QStringLiteral("-source-language"), QStringLiteral("zh_CN"), QStringLiteral("-locations"),
                            QStringLiteral("none"), SourceDir + QStringLiteral("/src"),
                            SourceDir + QStringLiteral("/tools"), QStringLiteral("-ts"), copy});
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        qFatal("lupdate failed: %s", lupdate.readAll().constData());
    return ReadTs(copy);
}

bool Chinese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) || (c.unicode() >= 0x3000 && c.unicode() <= 0x303f) ||
               (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
    });
}

// The string literals of a C++ file, comments left out, as written between
// their quotes (escapes kept as written).
QStringList Literals(const QString &code)
{
    QStringList found;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('/') && i + 1 < n && code[i + 1] == QLatin1Char('/')) {
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && i + 1 < n && code[i + 1] == QLatin1Char('*')) {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A character literal, or a digit separator: skip to its end.
            if (i > 0 && code[i - 1].isLetterOrNumber())
                continue;
            for (++i; i < n && code[i] != QLatin1Char('\''); ++i) {
                if (code[i] == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('"')) {
            if (i > 0 && code[i - 1] == QLatin1Char('R')) {
                const qsizetype open = code.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + code.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype end = code.indexOf(close, open);
                if (end < 0)
                    break;
                found << code.mid(open + 1, end - open - 1);
                i = end + close.size() - 1;
                continue;
            }
            qsizetype j = i + 1;
            for (; j < n && code[j] != QLatin1Char('"'); ++j) {
                if (code[j] == QLatin1Char('\\'))
                    ++j;
            }
            // The text as the program sees it: the usual escapes read.
            QString text;
            for (qsizetype k = i + 1; k < j; ++k) {
                if (code[k] == QLatin1Char('\\') && k + 1 < j) {
                    const QChar e = code[++k];
                    text += e == QLatin1Char('n')   ? QChar(u'\n')
                            : e == QLatin1Char('t') ? QChar(u'\t')
                            : e == QLatin1Char('r') ? QChar(u'\r')
                                                    : e;
                } else {
                    text += code[k];
                }
            }
            found << text;
            i = j;
        }
    }
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(Lupdate).isExecutable(), qPrintable(Lupdate));
        QVERIFY(m_dir.isValid());
        m_updated = UpdatedCopy(m_dir);
        QVERIFY(m_updated.size() > 100);
    }

    // The committed file is Chinese translated into English.
    void languages()
    {
        QString sourceLanguage;
        QString language;
        QVERIFY(!ReadTs(Committed, &sourceLanguage, &language).isEmpty());
        QCOMPARE(sourceLanguage, QStringLiteral("zh_CN"));
        QCOMPARE(language, QStringLiteral("en"));
    }

    // Every text of the sources has its English, and the file holds no text
    // that is gone from them: run cmake --build <build> --target
    // update_translations and translate what it marks unfinished.
    void complete()
    {
        QStringList wrong;
        for (const Message &m : std::as_const(m_updated)) {
            if (!m.type.isEmpty())
                wrong << QStringLiteral("%1 [%2] %3").arg(m.type, m.context, m.source);
            else if (m.translation.trimmed().isEmpty())
                wrong << QStringLiteral("empty [%1] %2").arg(m.context, m.source);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A text filled in with arg() takes the same numbered places in both
    // languages, each as often; a text joined to others keeps the space it
    // is joined by.
    void sameArguments()
    {
        static const QRegularExpression place(QStringLiteral("%(\\d)"));
        auto places = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : place.globalMatch(text))
                found << m.captured(1);
            found.sort();
            return found;
        };
        QStringList wrong;
        for (const Message &m : ReadTs(Committed)) {
            const bool spaceLost =
                (m.source.startsWith(QLatin1Char(' ')) && !m.translation.startsWith(QLatin1Char(' '))) ||
                (m.source.endsWith(QLatin1Char(' ')) && !m.translation.endsWith(QLatin1Char(' ')));
            if (places(m.source) != places(m.translation) || spaceLost)
                wrong << QStringLiteral("[%1] '%2' -> '%3'").arg(m.context, m.source, m.translation);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A Chinese text in the sources reaches the user through tr() or
    // QCoreApplication::translate(), so lupdate finds it. Not translated: the
    // font's name, the autostart entry's name (the same in every language)
    // and the default feed's pictures (the feed is shown as served).
    void everyChineseTextIsTranslated()
    {
        const QStringList kept{QStringLiteral("宋体"),
                               QStringLiteral("Name=Quellmor电脑版\n"),
                               QStringLiteral("Quellmor电脑版"),
                               QStringLiteral("远眺几分钟 · 关爱双眼"),
                               QStringLiteral("护眼从远眺开始"),
                               QStringLiteral("每小时，远眺一会儿"),
                               QStringLiteral("绿色护眼壁纸 免费下载"),
                               QStringLiteral("清新绿色壁纸 养眼又护眼")};
        QStringList sources;
        for (const Message &m : std::as_const(m_updated))
            sources << m.source;
        const QString all = sources.join(QChar(0));
        QStringList untranslated;
        int files = 0;
        for (const char *folder : {"src", "tools"}) {
            QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                ++files;
                for (const QString &literal : Literals(QString::fromUtf8(file.readAll()))) {
                    if (Chinese(literal) && !kept.contains(literal) && !all.contains(literal))
                        untranslated
                            << QStringLiteral("%1: \"%2\"").arg(QDir(SourceDir).relativeFilePath(path), literal);
                }
            }
        }
        QVERIFY(files > 50);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    }

    // The check above finds what it looks for: a Chinese text outside the
    // translation, and none in a comment.
    void literalsAreFound()
    {
        const QString code =
            QStringLiteral("// \"注释\"\nauto a = QStringLiteral(\"提醒\"); /* \"块\" */ char c = '\"';\n"
                           "auto b = tr(\"第一行\"\n \"第二行\"); auto r = R\"x(原样)x\"; int n = 1'000;");
        QCOMPARE(Literals(code), (QStringList{QStringLiteral("提醒"), QStringLiteral("第一行"),
                                              QStringLiteral("第二行"), QStringLiteral("原样")}));
    }

private:
    QTemporaryDir m_dir;
    QList<Message> m_updated;
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
