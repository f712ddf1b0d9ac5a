// The learning program run whole (its program body, in process) on the display against the
// stand-in server of a flow test: the log-on is stored, the one-time tips are seen, documents
// open nowhere; and the program's boxes as a test finds them.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/zabkolex_strings.h"
#include "platform/shell.h"
#include "tests/net/flow_fixture.h"
#include "ui/message_form.h"
#include "ui/tnt_label.h"

namespace zabko::test {

class ProgramOnDisplayTest : public FlowTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    FlowTest::SetUp();
    EndRun();  // the program makes its own central object
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    savedOpener_ = DocumentOpener();
    SetDocumentOpener("/bin/true");
    TRegistryIniFile settings("Software\\Kestrani\\Zabkolex");
    settings.WriteString("Login", "User", kUser);
    settings.WriteString("Login", "Password", kPassword);
    settings.WriteBool("Test", "DidYouKnowShowTest", true);
    settings.WriteBool("Test", "DidYouKnowShowExam", true);
  }
  void TearDown() override {
    SetDocumentOpener(savedOpener_);
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    FlowTest::TearDown();
  }

  // The open box of the program, the innermost when one stands over another.
  static TMessageForm* OpenBox() {
    TMessageForm* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<TMessageForm*>(w);
      if (box && box->InModalLoop() && box->isVisible()) open = box;
    }
    return open;
  }
  static QString BoxText(TMessageForm* box) {
    QStringList parts;
    for (TTntLabel* label : box->findChildren<TTntLabel*>()) parts << label->Caption();
    return parts.join("");
  }
  static QString TextOf(const char* key) {
    TZabkolexStrings strings;
    strings.LoadLanguage(0);
    return strings.GetString(key);
  }

  QTemporaryDir runtime_;
  QByteArray savedRuntime_;
  QString savedOpener_;
};

}  // namespace zabko::test
