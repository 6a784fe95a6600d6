/*
 * Builds a modal dialog with one row per device, in the order of the vector, and turns the
 * accepted row back into a device name. The row number is the only link between the two, so the
 * list must stay unsorted and unfiltered. Chosen is read for the starting row and written only
 * when the user accepts.
 */
#include "platform/scan/ScanChooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

int32_t ScanChooseDevice(QWidget* Parent, const std::vector<TScanDeviceInfo>& Devices, std::string& Chosen) {
    QDialog Dialog(Parent);
    Dialog.setObjectName(ScanChooserName);
    Dialog.setWindowTitle(QStringLiteral("Select Source"));
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(QStringLiteral("Sources:"), &Dialog));
    auto* List = new QListWidget(&Dialog);
    for (const TScanDeviceInfo& D : Devices) {
        const QString Text = QStringLiteral("%1 %2 (%3)")
                                 .arg(QString::fromStdString(D.Vendor), QString::fromStdString(D.Model),
                                      QString::fromStdString(D.Name));
        List->addItem(Text);
        if (D.Name == Chosen) List->setCurrentRow(List->count() - 1);
    }
    // Applies when Chosen matches no device. With no devices the row stays -1, and accepting then
    // counts as a cancel.
    if (List->currentRow() < 0) List->setCurrentRow(0);
    Layout->addWidget(List);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    QObject::connect(List, &QListWidget::itemDoubleClicked, &Dialog, &QDialog::accept);
    Layout->addWidget(Buttons);
    if (Dialog.exec() != QDialog::Accepted || List->currentRow() < 0) return -563;
    Chosen = Devices[size_t(List->currentRow())].Name;
    return PIX_SUCCESS;
}
