#include "feeddocument.h"

#include "platform/datetext.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The encoding named by the XML declaration, if any.
QString DeclaredEncoding(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(256).trimmed();
    if (!head.startsWith("<?xml"))
        return {};
    const QByteArray declaration = head.left(head.indexOf("?>"));
    qsizetype pos = declaration.indexOf("encoding");
    if (pos < 0 || (pos > 0 && !QChar(declaration.at(pos - 1)).isSpace()))
        return {};
    pos += 8;
    auto skipBlanks = [&] {
        while (pos < declaration.size() && QChar(declaration.at(pos)).isSpace())
            ++pos;
    };
    skipBlanks();
    if (pos >= declaration.size() || declaration.at(pos) != '=')
        return {};
    ++pos;
    skipBlanks();
    if (pos >= declaration.size() || (declaration.at(pos) != '"' && declaration.at(pos) != '\''))
        return {};
    const char quote = declaration.at(pos++);
    const qsizetype end = declaration.indexOf(quote, pos);
    if (end < 0)
        return {};
    const QByteArray name = declaration.mid(pos, end - pos);
    for (const char c : name) {
        if (!QChar(c).isLetterOrNumber() && c != '.' && c != '_' && c != '-')
            return {};
    }
    return QString::fromLatin1(name);
}

bool IsChineseEncoding(const QString &name)
{
    return name.compare(QLatin1String("gb2312"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("gbk"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("gb18030"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<QXmlStreamReader> MakeReader(const QByteArray &bytes)
{
    // The reader's own decoder fails on a file labelled gb2312 that holds
    // characters only GBK has, which real feeds do; GB18030 reads all of them.
    if (IsChineseEncoding(DeclaredEncoding(bytes))) {
        QStringDecoder decoder("GB18030");
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            return std::make_unique<QXmlStreamReader>(text);
        }
    }
    return std::make_unique<QXmlStreamReader>(bytes);
}

// Reads on to the end tag of the element the reader stands on, which lies
// depth levels below the document (the root is at 1), and adds the text of
// the element and of all its child elements to text when one is given. Child
// elements are followed with a counter instead of a call per level, so a
// deeply nested file costs no stack; one nested deeper than MaxFeedDepth is
// marked as an error on the reader, which refuses the whole feed.
void ReadElement(QXmlStreamReader &xml, int depth, QString *text)
{
    for (int level = depth; level >= depth;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++level > MaxFeedDepth)
                xml.raiseError(QStringLiteral("Elements nested deeper than %1 levels.").arg(MaxFeedDepth));
            break;
        case QXmlStreamReader::EndElement:
            --level;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (text)
                text->append(xml.text());
            break;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            return;
        default:
            break;
        }
    }
}

QString ReadText(QXmlStreamReader &xml, int depth)
{
    QString text;
    ReadElement(xml, depth, &text);
    return text.trimmed();
}

void SkipElement(QXmlStreamReader &xml, int depth)
{
    ReadElement(xml, depth, nullptr);
}

// Where the root's children and a news element's children lie.
constexpr int NewsDepth = 2;
constexpr int ItemTextDepth = 3;

struct NewsItem
{
    std::optional<QString> title;
    std::optional<QString> color;
    std::optional<QString> bold;
    std::optional<QString> url;
    std::optional<QString> imgurl;
};

// Reads one news element; the reader stands on its start tag. Only the first
// title, url and imgurl child count, as in the file's original reader.
NewsItem ReadNewsItem(QXmlStreamReader &xml)
{
    NewsItem item;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("title") && !item.title) {
            const auto attributes = xml.attributes();
            if (attributes.hasAttribute(QLatin1String("color")))
                item.color = attributes.value(QLatin1String("color")).toString();
            if (attributes.hasAttribute(QLatin1String("bold")))
                item.bold = attributes.value(QLatin1String("bold")).toString();
            item.title = ReadText(xml, ItemTextDepth);
        } else if (name == QLatin1String("url") && !item.url) {
            item.url = ReadText(xml, ItemTextDepth);
        } else if (name == QLatin1String("imgurl") && !item.imgurl) {
            item.imgurl = ReadText(xml, ItemTextDepth);
        } else {
            SkipElement(xml, ItemTextDepth);
        }
    }
    return item;
}

} // namespace

std::optional<FeedDocument> ParseFeed(const QByteArray &bytes)
{
    const auto reader = MakeReader(bytes);
    QXmlStreamReader &xml = *reader;
    if (!xml.readNextStartElement())
        return std::nullopt;

    FeedDocument doc;
    const auto rootAttributes = xml.attributes();
    if (!rootAttributes.hasAttribute(QLatin1String("newdata")))
        return std::nullopt;
    doc.newdata = rootAttributes.value(QLatin1String("newdata")).toString();
    const auto date = DateText::ParseDateTime(doc.newdata);
    if (!date)
        return std::nullopt;
    doc.date = *date;

    int count = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("news")) {
            SkipElement(xml, NewsDepth);
            continue;
        }
        const NewsItem item = ReadNewsItem(xml);
        if (xml.hasError())
            return std::nullopt;
        if (count >= FeedRows)
            return std::nullopt;
        if (!item.title || !item.url || !item.color || !item.bold)
            return std::nullopt;
        doc.items[count] = {*item.title, *item.url, *item.color, *item.bold};
        if (count == NewsPictureRow || count == AdvertRow) {
            if (!item.imgurl)
                return std::nullopt;
            (count == NewsPictureRow ? doc.newsImageUrl : doc.adImageUrl) = *item.imgurl;
        }
        ++count;
    }
    // Read to the end so that anything not well-formed after the root's
    // children is still caught.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() || count != FeedRows)
        return std::nullopt;
    return doc;
}

QString ImageExtension(const QString &address)
{
    if (address.contains(QLatin1String(".jpg")))
        return QStringLiteral(".jpg");
    if (address.contains(QLatin1String(".gif")))
        return QStringLiteral(".gif");
    return {};
}
