// The desktop's document and link opener replaced, while this object lives, by a script that
// writes what it was asked to open into a file of its own, so that a test can read what a click
// opened. The opener the test found is put back when the recorder goes, also when an assertion
// ends the test early.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "platform/shell.h"
#include "tests/common/test_util.h"

namespace zabko::test {

class TOpenRecorder {
 public:
  TOpenRecorder() : saved_(DocumentOpener()) {
    const QString script = dir_.filePath("opener");
    QFile file(script);
    if (file.open(QIODevice::WriteOnly)) {
      // Written aside and renamed, so that the file never shows before its text.
      const QString output = "'" + Output() + "'";
      const QString part = "'" + Output() + ".part'";
      file.write(
          ("#!/bin/sh\necho \"$1\" >> " + part + " && mv " + part + " " + output + "\n").toUtf8());
      file.close();
      file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SetDocumentOpener(script);
  }
  ~TOpenRecorder() { SetDocumentOpener(saved_); }
  TOpenRecorder(const TOpenRecorder&) = delete;
  TOpenRecorder& operator=(const TOpenRecorder&) = delete;

  QString Output() const { return dir_.filePath("opened.txt"); }
  // What was opened since the last look, once the opener ran (empty when nothing was after Ms).
  QString Opened(int ms) {
    PumpEventsUntil([this] { return QFile::exists(Output()); }, ms);
    QFile file(Output());
    const QString text =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    file.remove();
    return text;
  }

 private:
  QTemporaryDir dir_;
  QString saved_;
};

}  // namespace zabko::test
