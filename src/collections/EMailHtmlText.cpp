#include "collections/EMailHtmlText.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace EMailHtmlTextImpl {

// A document that loads no resource: a received message may name any file or address.
class TClosedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Html with the colspan and rowspan of its tags left out. The document makes a table a grid of
// every row by every column its spans reach, so a few bytes of spans (twenty cells of 20 000
// columns each) would cost it seconds and hundreds of megabytes; without them the grid holds no
// more rows and columns than the tags written. The text shows no layout, so it loses nothing but
// the empty lines of cells a span covered, or gains some where a row was shorter. The tags are
// read as the document's reader reads them (its words, quoted or not, comments and ends of
// tags), so that no span it would take stays: an attribute whose name holds an entity, which the
// reader would decode, is left out as well.
class TSpanRemover {
public:
    explicit TSpanRemover(const QString& Html) : FIn(Html) {}

    QString Run() {
        FOut.reserve(FIn.size());
        while (FPos < FIn.size()) {
            const QChar C = FIn.at(FPos++);
            FOut += C;
            if (C == u'<') Tag();
        }
        return FOut;
    }

private:
    bool At(QChar C, qsizetype Ahead = 0) const { return FPos + Ahead < FIn.size() && FIn.at(FPos + Ahead) == C; }

    void CopyTo(qsizetype End) {
        FOut += QStringView(FIn).mid(FPos, End - FPos);
        FPos = End;
    }

    void CopySpace() {
        qsizetype End = FPos;
        while (End < FIn.size() && FIn.at(End).isSpace()) ++End;
        CopyTo(End);
    }

    // Past the '>' that ends the tag, or to the end.
    void CopyPastEnd() {
        const qsizetype End = FIn.indexOf(u'>', FPos);
        CopyTo(End < 0 ? FIn.size() : End + 1);
    }

    // Whether the word from Start to End holds nothing: "" or '' or not even a quote's end.
    bool Empty(qsizetype Start, qsizetype End) const {
        if (End == Start) return true;
        const QChar Quote = FIn.at(Start);
        if (Quote != u'"' && Quote != u'\'') return false;
        return End - Start == 1 || (End - Start == 2 && FIn.at(End - 1) == Quote);
    }

    // The end of the word at FPos: quoted, or up to a '>', "/>", '<', '=' or a space.
    qsizetype WordEnd() const {
        qsizetype End = FPos;
        if (At(u'"') || At(u'\'')) {
            const qsizetype Close = FIn.indexOf(FIn.at(FPos), FPos + 1);
            return Close < 0 ? FIn.size() : Close + 1;
        }
        for (; End < FIn.size(); ++End) {
            const QChar C = FIn.at(End);
            if (C == u'>' || C == u'<' || C == u'=' || C.isSpace() ||
                (C == u'/' && End + 1 < FIn.size() && FIn.at(End + 1) == u'>'))
                break;
        }
        return End;
    }

    void Tag() {
        CopySpace();
        if (At(u'!')) {
            if (At(u'-', 1) && At(u'-', 2)) {
                const qsizetype End = FIn.indexOf(QStringLiteral("-->"), FPos + 3);
                CopyTo(End < 0 ? FIn.size() : End + 3);
            } else {
                CopyPastEnd();
            }
            return;
        }
        if (At(u'/')) {
            CopyTo(FPos + 1);
            CopyTo(WordEnd());
        } else {
            CopyTo(WordEnd());
            Attributes();
        }
        CopyPastEnd();
    }

    void Attributes() {
        while (FPos < FIn.size()) {
            CopySpace();
            if (At(u'>') || At(u'/')) return;
            const qsizetype Start = FPos;
            qsizetype End = WordEnd();
            if (Empty(Start, End)) return;
            const QString Key = FIn.mid(Start, End - Start).toLower();
            qsizetype Next = End;
            while (Next < FIn.size() && FIn.at(Next).isSpace()) ++Next;
            if (Next < FIn.size() && FIn.at(Next) == u'=') {
                FPos = Next + 1;
                while (FPos < FIn.size() && FIn.at(FPos).isSpace()) ++FPos;
                End = WordEnd();
            }
            if (Key.contains(QLatin1StringView("colspan")) || Key.contains(QLatin1StringView("rowspan")) || Key.contains(u'&'))
                FPos = End;
            else {
                FPos = Start;
                CopyTo(End);
            }
        }
    }

    const QString& FIn;
    qsizetype FPos = 0;
    QString FOut;
};

}  // namespace EMailHtmlTextImpl

std::string EMailHtmlText(const std::string& Html) {
    EMailHtmlTextImpl::TClosedDocument Document;
    Document.setHtml(
        EMailHtmlTextImpl::TSpanRemover(QString::fromUtf8(Html.data(), static_cast<qsizetype>(Html.size()))).Run());
    // A picture stands in the text as the object replacement character.
    return Document.toPlainText().remove(QChar::ObjectReplacementCharacter).toStdString();
}
