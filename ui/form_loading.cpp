/*
 * Collects loadables registered while a form is built, in scopes that nest per thread; Finish
 * tells each registered entry with an object that it is loaded, then rebases the form's anchors.
 */
#include "ui/form_loading.h"

#include <QWidget>

#include "ui/anchors.h"

namespace zabko {

namespace {
thread_local TFormLoading* current = nullptr;
}

TFormLoading::TFormLoading(QWidget* form) : form_(form), outer_(current) {
  current = this;
}

TFormLoading::~TFormLoading() {
  if (open_ && current == this) current = outer_;
}

void TFormLoading::Finish() {
  if (!open_) return;
  open_ = false;
  if (current == this) current = outer_;
  // The scope is already closed here, so a Loaded call that registers again lands in the outer
  // scope.
  const QList<Entry> entries = std::move(entries_);
  for (const Entry& entry : entries) {
    if (entry.object) entry.loadable->Loaded();
  }
  if (form_) RebaseAnchors(form_);
}

bool TFormLoading::Register(QObject* object, INLoadable* loadable) {
  if (!current) return false;
  current->entries_.append({object, loadable});
  return true;
}

}  // namespace zabko
