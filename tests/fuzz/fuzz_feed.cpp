// Feed files come from the network, so any bytes at all must give either a
// complete feed or nothing, never a crash. A feed that is taken must also be
// well-formed, with fifteen news items under its root: checked against a
// plain XML reader wherever the feed's decoding is the reader's own.
#include "fuzzsupport.h"

#include "logic/feed/feeddocument.h"
#include "platform/datetext.h"

#include <QXmlStreamReader>

using FuzzSupport::Check;

namespace {

// What a plain reader sees of the root: its newdata attribute, how many news
// elements it holds directly, and whether the whole file is well-formed.
struct RootFacts
{
    QString newdata;
    int newsCount = 0;
    bool wellFormed = false;
};

RootFacts ReadRootFacts(const QByteArray &bytes)
{
    RootFacts facts;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1)
                facts.newdata = xml.attributes().value(QLatin1String("newdata")).toString();
            else if (depth == 2 && xml.name() == QLatin1String("news"))
                ++facts.newsCount;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    facts.wellFormed = !xml.hasError();
    return facts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const auto doc = ParseFeed(bytes);
    if (!doc)
        return 0;

    Check(doc->date.isValid(), "a feed was taken with an invalid date");
    Check(DateText::ParseDateTime(doc->newdata) == doc->date, "the feed's date is not its newdata attribute");
    ImageExtension(doc->newsImageUrl);
    ImageExtension(doc->adImageUrl);

    // Files declared as one of the Chinese encodings are decoded by the
    // parser itself; the plain reader would not see the same text.
    if (bytes.toLower().contains("gb"))
        return 0;
    const RootFacts facts = ReadRootFacts(bytes);
    Check(facts.wellFormed, "a feed that is not well-formed XML was taken");
    Check(facts.newsCount == FeedRows, "a feed without exactly fifteen news items was taken");
    Check(facts.newdata == doc->newdata, "the feed's newdata is not the root's attribute");
    return 0;
}
