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

}  // namespace EMailHtmlTextImpl

std::string EMailHtmlText(const std::string& Html) {
    EMailHtmlTextImpl::TClosedDocument Document;
    Document.setHtml(QString::fromUtf8(Html.data(), static_cast<qsizetype>(Html.size())));
    // A picture stands in the text as the object replacement character.
    return Document.toPlainText().remove(QChar::ObjectReplacementCharacter).toStdString();
}
