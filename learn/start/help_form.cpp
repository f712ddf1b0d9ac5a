/*
 * A frameless window that shows the help text in a read-only, right-to-left text box covering the
 * whole window. Each time the program itself shows the window, FormShow reads Data.hlp again from
 * HelpFolder, or from the application's folder when HelpFolder is empty, and replaces the text. If
 * the file cannot be opened, FormShow throws an Exception inside Guarded.
 */
#include "learn/start/help_form.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>

#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "ui/component.h"
#include "ui/win_color.h"

namespace zabko {

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("HelpForm"));
  resize(568, 398);
  SetBackgroundColor(this, 15789020);
  richEdit_ = new QTextEdit(this);
  richEdit_->setObjectName(QStringLiteral("RichEdit"));
  richEdit_->setGeometry(rect());
  richEdit_->setReadOnly(true);
  richEdit_->setFrameShape(QFrame::NoFrame);
  richEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  richEdit_->setLayoutDirection(Qt::RightToLeft);
  QPalette palette = richEdit_->palette();
  palette.setColor(QPalette::Base, WinColor(15985881));
  richEdit_->setPalette(palette);
  scrollBox1_ = new QScrollArea(this);
  scrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox1_->hide();
}

void THelpForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when the window is restored.
  // Only shows that the program asks for read the file again.
  if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void THelpForm::FormShow() {
  scrollBox1_->verticalScrollBar()->setValue(0);
  // For example, HelpFolder "/opt/help" gives "/opt/help/Data.hlp".
  const QString folder = HelpFolder.isEmpty() ? QCoreApplication::applicationDirPath() : HelpFolder;
  const QString path = folder + QStringLiteral("/Data.hlp");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot open file \"" + path + "\"");
  // The whole file is read as UTF-8 and set as plain text, so no markup in it is interpreted.
  richEdit_->setPlainText(QString::fromUtf8(file.readAll()));
}

}  // namespace zabko
