#include "ui/CommonDialogs.h"

#include "platform/print/PrintJob.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/Form.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>

namespace CommonDialogsImpl {

QString Q(const std::string& S) { return QString::fromStdString(S); }

TColor FromQColor(const QColor& C) {
    return static_cast<TColor>(RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()),
                                   static_cast<uint8_t>(C.blue())));
}

QColor ToQColor(TColor Color) {
    const COLORREF C = ColorToRGB(Color);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// The names typed into a file dialog's name field, each as a whole path: several in quotes
// ("a.jpg" "b.png"; the completion of the first name may have taken its opening quote), or one as
// it stands; a name without a folder lies in Folder.
QStringList TypedNames(const QString& Field, const QString& Folder) {
    QStringList Names;
    for (const QString& Part : Field.split('"'))
        if (const QString Name = Part.trimmed(); !Name.isEmpty()) Names << (Name.startsWith('/') ? Name : Folder + '/' + Name);
    return Names;
}

// Qt's file dialog, taking only the entries of the folder it shows. A folder typed into the name
// field and entered with Enter stays selected in Qt's dialog, out of sight, once its files are
// listed: files Ctrl+clicked then join it, and Open entered that folder again (emptying the name
// field) instead of taking them, so the dialog stayed open and nothing was chosen. A name to save
// under that is not a file (a named pipe, a socket, a device, a link to one) is refused by name and
// kind, and the dialog stays open. The question whether to replace a file is asked here, in place of
// Qt's, naming the file replaced (for a link, the file it leads to, where Qt's names the link only),
// and what the name led to when it was asked (Asked: that file, or nothing there) goes with the
// name chosen to the write that follows. Several names typed for files to open are taken each as
// typed (Typed): Qt's dialog would take only those its list shows, dropping a missing file or a link
// that leads nowhere without a word; the caller reads each one and names those it refuses.
class TQtFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    const QStringList& Typed() const { return FTyped; }
    const TWriteIdentity& Asked() const { return FAsked; }
    // Keeps what the user types into the name field. Several names typed for files to open keep
    // Open on: Qt's dialog turns it off while a name typed is not in its list (a missing file, or
    // one its list has not yet shown, or no longer selects after the list was read again), and
    // accept() takes each name typed and names those it refuses.
    void FollowTyping() {
        if (auto* Field = findChild<QLineEdit*>("fileNameEdit"))
            QObject::connect(Field, &QLineEdit::textEdited, this, [this](const QString& Text) {
                FUserText = Text;
                // The dialog makes its buttons anew as its mode is set: watched is the one shown.
                if (QPushButton* Open = OpenButton()) Open->installEventFilter(this);
                if (KeepsOpenOn()) OpenButton()->setEnabled(true);
            });
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == OpenButton() && Event->type() == QEvent::EnabledChange && KeepsOpenOn())
            QMetaObject::invokeMethod(
                OpenButton(),
                [this] {
                    if (KeepsOpenOn()) OpenButton()->setEnabled(true);
                },
                Qt::QueuedConnection);
        return QFileDialog::eventFilter(Watched, Event);
    }

    void accept() override {
        if (acceptMode() == AcceptSave) {
            const std::string Name = selectedFiles().value(0).toStdString();
            const TWriteEnd End(Name);
            // A folder's name is entered, as Qt does.
            if (!End.Problem().empty() && !DirectoryExists(Name)) {
                MessageBox(End.Problem() + ".", windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
                return;
            }
            // What the user cannot write is told before any question about replacing it.
            if (const std::string Refused = CannotWriteText(Name, End); !Refused.empty()) {
                MessageBox(Refused + ".\nNothing was written there.", windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
                return;
            }
            FAsked = End.Identity();
            if (End.Identity().Exists && !testOption(DontConfirmOverwrite)) {
                if (MessageBox(ReplaceQuestionText(Name, End), windowTitle().toStdString(),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                    return;
                setOption(DontConfirmOverwrite, true);
                AcceptSelected();
                setOption(DontConfirmOverwrite, false);
                return;
            }
        } else if (fileMode() == ExistingFiles) {
            const auto* Field = findChild<QLineEdit*>("fileNameEdit");
            const QString Folder = directory().absolutePath();
            const QStringList Shown = TypedNames(Field ? Field->text() : QString(), Folder);
            // Qt's list selects those of the names typed it shows, and may leave only those in the
            // field: then the names typed stand.
            const QStringList Typed = TypedNames(FUserText, Folder);
            const bool ShowsPartOfTyped =
                Typed.size() > Shown.size() &&
                std::all_of(Shown.begin(), Shown.end(), [&Typed](const QString& Name) { return Typed.contains(Name); });
            if (const QStringList& Names = ShowsPartOfTyped ? Typed : Shown; Names.size() > 1) {
                FTyped = Names;
                QDialog::accept();
                return;
            }
        }
        AcceptSelected();
    }

private:
    QPushButton* OpenButton() const {
        const auto* Buttons = findChild<QDialogButtonBox*>("buttonBox");
        return Buttons ? Buttons->button(QDialogButtonBox::Open) : nullptr;
    }
    // Open stays on while several names typed wait for accept().
    bool KeepsOpenOn() const {
        const QPushButton* Open = OpenButton();
        return Open && !Open->isEnabled() && fileMode() == ExistingFiles &&
               TypedNames(FUserText, directory().absolutePath()).size() > 1;
    }

    void AcceptSelected() {
        if (auto* View = findChild<QAbstractItemView*>("listView"); View && View->selectionModel())
            for (const QModelIndex& Row : View->selectionModel()->selectedRows())
                if (Row.parent() != View->rootIndex())
                    View->selectionModel()->select(Row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QFileDialog::accept();
    }

    QString FUserText;
    QStringList FTyped;
    TWriteIdentity FAsked;
};

// Qt's name filters for a filter text: "Caption (pattern pattern)".
QStringList NameFilters(const std::string& Filter) {
    QStringList List;
    for (const auto& [Caption, Patterns] : ParseDialogFilter(Filter)) {
        QString P = Q(Patterns);
        P.replace(';', ' ');
        List << Q(Caption) + " (" + P.simplified() + ")";
    }
    return List;
}

}  // namespace CommonDialogsImpl

std::vector<std::pair<std::string, std::string>> ParseDialogFilter(const std::string& Filter) {
    std::vector<std::string> Fields;
    size_t Start = 0;
    while (Start <= Filter.size()) {
        const size_t Bar = Filter.find('|', Start);
        Fields.push_back(Filter.substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start));
        if (Bar == std::string::npos) break;
        Start = Bar + 1;
    }
    // A trailing "|" ends the text; it opens no new pair.
    if (!Fields.empty() && Fields.back().empty()) Fields.pop_back();
    std::vector<std::pair<std::string, std::string>> Pairs;
    for (size_t I = 0; I < Fields.size(); I += 2) {
        std::string Pattern = I + 1 < Fields.size() ? Fields[I + 1] : std::string();
        if (Pattern.empty()) Pattern = "*";
        Pairs.emplace_back(Fields[I], Pattern);
    }
    return Pairs;
}

std::string ApplyDefaultExt(const std::string& FileName, const std::string& DefaultExt) {
    if (DefaultExt.empty() || FileName.empty()) return FileName;
    const size_t Slash = FileName.find_last_of('/');
    const std::string Base = Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
    if (Base.empty() || Base.find('.') != std::string::npos) return FileName;
    return FileName + "." + DefaultExt;
}

// ---- TCommonDialog ----

bool AskCommonDialogHook(TMessageBoxRequest::TKind Kind, TCommonDialogData& Data, bool& Confirmed) {
    TMessageBoxRequest R;
    R.Kind = Kind;
    R.Caption = Data.Title;
    R.Results = {IDOK, IDCANCEL};
    R.Dialog = &Data;
    int Answer = IDCANCEL;
    if (!CallMessageBoxHook(R, Answer)) return false;
    Confirmed = Answer == IDOK;
    return true;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

// ---- TOpenDialog ----

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

TStrings* TOpenDialog::Files() const { return FFiles.get(); }

bool TOpenDialog::RunQtDialog(TCommonDialogData& Data) {
    using namespace CommonDialogsImpl;
    std::string Start = Data.InitialDir;
    if (Start.empty() && Data.FileName.find('/') != std::string::npos)
        Start = Data.FileName.substr(0, Data.FileName.find_last_of('/'));
    const TQtDialogRun Running;
    TQtFileDialog Dialog(Running.Parent(), Q(Data.Title), Q(Start));
    Running.Prepare(Dialog);
    Dialog.FollowTyping();
    const bool Save = IsSaveDialog();
    Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Save)
        Dialog.setFileMode(QFileDialog::AnyFile);
    else if (Data.Options & ofAllowMultiSelect)
        Dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        Dialog.setFileMode((Data.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Data.Options & ofOverwritePrompt));
    const QStringList Filters = NameFilters(Data.Filter);
    if (!Filters.isEmpty()) {
        Dialog.setNameFilters(Filters);
        Dialog.selectNameFilter(Filters.value(std::clamp(Data.FilterIndex, 1, static_cast<int>(Filters.size())) - 1));
    }
    if (!Data.FileName.empty()) Dialog.selectFile(Q(Data.FileName.substr(Data.FileName.find_last_of('/') + 1)));
    Dialog.setDefaultSuffix(Q(Data.DefaultExt));
    QObject::connect(&Dialog, &QFileDialog::filterSelected, [this, &Filters](const QString& Chosen) {
        const int Index = static_cast<int>(Filters.indexOf(Chosen)) + 1;
        if (Index <= 0 || Index == FFilterIndex) return;
        FFilterIndex = Index;
        if (OnTypeChange) OnTypeChange(this);
    });
    if (Dialog.exec() != QDialog::Accepted) return false;
    Data.Files.clear();
    for (const QString& F : Dialog.Typed().isEmpty() ? Dialog.selectedFiles() : Dialog.Typed())
        Data.Files.push_back(F.toStdString());
    Data.FileName = Data.Files.empty() ? std::string() : Data.Files.front();
    Data.FilterIndex = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
    Data.Asked = Dialog.Asked();
    return !Data.Files.empty();
}

bool TOpenDialog::Execute() {
    TCommonDialogData D;
    D.Title = FTitle;
    D.FileName = FFileName;
    D.Filter = FFilter;
    D.FilterIndex = FFilterIndex;
    D.InitialDir = FInitialDir;
    D.DefaultExt = FDefaultExt;
    D.Options = FOptions;
    bool Ok = false;
    if (AskCommonDialogHook(IsSaveDialog() ? TMessageBoxRequest::SaveDialogCall : TMessageBoxRequest::OpenDialogCall, D, Ok)) {
        if (!Ok) return false;
        if (D.Files.empty() && !D.FileName.empty()) D.Files.push_back(D.FileName);
        for (std::string& F : D.Files) F = ApplyDefaultExt(F, D.DefaultExt);
        D.FileName = D.Files.empty() ? std::string() : D.Files.front();
        // The hook answers for the user, the question too: the name as it is then is what was asked about.
        if (IsSaveDialog()) D.Asked = TWriteEnd(D.FileName).Identity();
        if (D.FilterIndex != FFilterIndex) {
            FFilterIndex = D.FilterIndex;
            if (OnTypeChange) OnTypeChange(this);
        }
    } else if (!RunQtDialog(D)) {
        return false;
    }
    FFileName = D.FileName;
    FAsked = D.Asked;
    FFiles->Clear();
    for (const std::string& F : D.Files) FFiles->Add(F);
    if (D.FilterIndex > 0) FFilterIndex = D.FilterIndex;
    return true;
}

// ---- TColorDialog ----

bool TColorDialog::Execute() {
    using namespace CommonDialogsImpl;
    TCommonDialogData D;
    D.Title = FTitle;
    D.Color = FColor;
    D.CustomColors = FCustomColors;
    bool Ok = false;
    if (!AskCommonDialogHook(TMessageBoxRequest::ColorDialogCall, D, Ok)) {
        const int Slots = QColorDialog::customCount();
        for (int I = 0; I < Slots && I < static_cast<int>(D.CustomColors.size()); ++I)
            QColorDialog::setCustomColor(I, ToQColor(D.CustomColors[static_cast<size_t>(I)]));
        const TQtDialogRun Running;
        QColorDialog Dialog(ToQColor(D.Color), Running.Parent());
        Dialog.setWindowTitle(Q(D.Title));
        Running.Prepare(Dialog);
        Ok = Dialog.exec() == QDialog::Accepted;
        if (Ok) D.Color = FromQColor(Dialog.selectedColor());
        D.CustomColors.clear();
        for (int I = 0; I < Slots; ++I) D.CustomColors.push_back(FromQColor(QColorDialog::customColor(I)));
    }
    if (!Ok) return false;
    FColor = D.Color;
    FCustomColors = D.CustomColors;
    if (FCustomColors.size() > 16) FCustomColors.resize(16);
    return true;
}

// ---- TFontDialog ----

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

void TFontDialog::SetFont(TFont* Value) { FFont->Assign(Value); }

bool TFontDialog::Execute() {
    using namespace CommonDialogsImpl;
    TCommonDialogData D;
    D.Title = FTitle;
    D.FontName = FFont->Name();
    D.FontSize = FFont->Size();
    D.FontStyle = FFont->Style();
    D.FontColor = FFont->Color();
    bool Ok = false;
    if (!AskCommonDialogHook(TMessageBoxRequest::FontDialogCall, D, Ok)) {
        QFont Start(Q(D.FontName));
        if (D.FontSize > 0) Start.setPointSize(D.FontSize);
        Start.setBold(D.FontStyle.Contains(fsBold));
        Start.setItalic(D.FontStyle.Contains(fsItalic));
        Start.setUnderline(D.FontStyle.Contains(fsUnderline));
        Start.setStrikeOut(D.FontStyle.Contains(fsStrikeOut));
        const TQtDialogRun Running;
        QFontDialog Dialog(Start, Running.Parent());
        Dialog.setWindowTitle(Q(D.Title));
        Running.Prepare(Dialog);
        Ok = Dialog.exec() == QDialog::Accepted;
        if (Ok) {
            const QFont Chosen = Dialog.selectedFont();
            D.FontName = Chosen.family().toStdString();
            D.FontSize = Chosen.pointSize() > 0 ? Chosen.pointSize() : D.FontSize;
            D.FontStyle = {};
            if (Chosen.bold()) D.FontStyle.Include(fsBold);
            if (Chosen.italic()) D.FontStyle.Include(fsItalic);
            if (Chosen.underline()) D.FontStyle.Include(fsUnderline);
            if (Chosen.strikeOut()) D.FontStyle.Include(fsStrikeOut);
        }
    }
    if (!Ok) return false;
    FFont->SetName(D.FontName);
    if (D.FontSize > 0) FFont->SetSize(D.FontSize);
    FFont->SetStyle(D.FontStyle);
    FFont->SetColor(D.FontColor);
    return true;
}

// ---- Print and printer set-up ----

namespace CommonDialogsImpl {

// Runs a print or set-up dialog on Printer()'s settings and gives the choice back to it.
bool RunPrinterDialog(TMessageBoxRequest::TKind Kind, const std::string& Title, int& Copies, int& FromPage,
                      int& ToPage) {
    TPrinter* P = Printer();
    TCommonDialogData D;
    D.Title = Title;
    D.Copies = Copies;
    D.FromPage = FromPage;
    D.ToPage = ToPage;
    D.PrinterIndex = P->PrinterIndex();
    D.Orientation = P->Orientation();
    bool Ok = false;
    if (!AskCommonDialogHook(Kind, D, Ok)) {
        TPrintSettings S;
        S.PrinterIndex = D.PrinterIndex;
        S.Landscape = D.Orientation == poLandscape;
        S.Copies = D.Copies;
        const TQtDialogRun Running;
        Ok = RunPrintDialog(S, Kind == TMessageBoxRequest::PrinterSetupDialogCall, D.FromPage, D.ToPage,
                            {Running.Parent(), Running.KeptAbove()});
        D.PrinterIndex = S.PrinterIndex;
        D.Orientation = S.Landscape ? poLandscape : poPortrait;
        D.Copies = S.Copies;
    }
    if (!Ok) return false;
    if (D.PrinterIndex == -1 || (D.PrinterIndex >= 0 && D.PrinterIndex < P->Printers()->Count()))
        P->SetPrinterIndex(D.PrinterIndex);
    P->SetOrientation(D.Orientation);
    if (Kind == TMessageBoxRequest::PrintDialogCall) {
        P->SetCopies(D.Copies);
        Copies = P->Copies();
        FromPage = D.FromPage;
        ToPage = D.ToPage;
    }
    return true;
}

}  // namespace CommonDialogsImpl

bool TPrintDialog::Execute() {
    return CommonDialogsImpl::RunPrinterDialog(TMessageBoxRequest::PrintDialogCall, FTitle, FCopies, FFromPage,
                                               FToPage);
}

bool TPrinterSetupDialog::Execute() {
    int Copies = Printer()->Copies(), From = 0, To = 0;
    return CommonDialogsImpl::RunPrinterDialog(TMessageBoxRequest::PrinterSetupDialogCall, FTitle, Copies, From, To);
}

// ---- Folder picker ----

bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory) {
    TCommonDialogData D;
    D.Title = Caption;
    D.Directory = Directory.empty() ? Root : Directory;
    bool Ok = false;
    if (!AskCommonDialogHook(TMessageBoxRequest::FolderDialogCall, D, Ok)) {
        const TQtDialogRun Running;
        QFileDialog Dialog(Running.Parent(), CommonDialogsImpl::Q(Caption), CommonDialogsImpl::Q(D.Directory));
        Dialog.setFileMode(QFileDialog::Directory);
        Dialog.setOption(QFileDialog::ShowDirsOnly);
        Running.Prepare(Dialog);
        const QStringList Chosen = Dialog.exec() == QDialog::Accepted ? Dialog.selectedFiles() : QStringList();
        Ok = !Chosen.isEmpty() && !Chosen.front().isEmpty();
        if (Ok) D.Directory = Chosen.front().toStdString();
    }
    if (!Ok || D.Directory.empty()) return false;
    Directory = D.Directory;
    return true;
}
