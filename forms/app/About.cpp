/*
 * Builds the about box: the product name in bold, the version and a one-line description beside a
 * 64-pixel program icon, and an OK button that accepts.
 */
#include "app/About.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProgramPicture.h"

TAboutBox::TAboutBox(Workspace&, QWidget* parent)
    : QDialog(parent),
      ProductName(new QLabel("Zudidered OSKO-C", this)),
      Version(new QLabel("Version " + kVersionText, this)),
      Comments(new QLabel("Water and carbon flows of branched river catchments", this)) {
  setWindowTitle("About");
  QFont bold = ProductName->font();
  bold.setBold(true);
  // Scales the label's own font, so a 10-point font becomes 14 points.
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  ProductName->setFont(bold);

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon(64));
  auto* texts = new QVBoxLayout;
  texts->addWidget(ProductName);
  texts->addWidget(Version);
  texts->addWidget(Comments);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Fixed only after the layouts are filled, so the box keeps exactly the size its contents ask
  // for and cannot be resized.
  setFixedSize(sizeHint());
}
