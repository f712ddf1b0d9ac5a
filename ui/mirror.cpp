/*
 * Converts a right-to-left form to left to right in place. MirrorChildren walks a parent's direct
 * child widgets, hands each one not in the exception list to MirrorControl and, when asked,
 * descends into containers. MirrorControl moves the control to the opposite side of its parent,
 * sets left-to-right reading and rewrites its anchors by the chosen mode. MirrorTitleBitmap only
 * renames the title's bitmap.
 */
#include "ui/mirror.h"

#include <QFrame>
#include <QGroupBox>
#include <QWidget>
#include <algorithm>

#include "ui/anchors.h"
#include "ui/my_shape.h"
#include "ui/n_base.h"

namespace zabko {

namespace {

// Controls whose children are form controls: the kit's panels and plain containers.
bool IsContainer(const QWidget* control) {
  if (qobject_cast<const TNBase*>(control) || qobject_cast<const TRoundedPanel*>(control) ||
      qobject_cast<const QGroupBox*>(control)) {
    return true;
  }
  // The exact type is compared, so subclasses such as QLabel, a QFrame, do not count; only plain
  // QWidget and QFrame instances do.
  const QMetaObject* type = control->metaObject();
  return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject;
}

TAnchors MirroredAnchors(TAnchors anchors, TAnchorMirror mode) {
  if (mode == TAnchorMirror::Swap) return MirrorAnchors(anchors);
  const TAnchors leftTop = TAnchorKind::Left | TAnchorKind::Top;
  const TAnchors topRight = TAnchorKind::Top | TAnchorKind::Right;
  // Left+Top+Bottom, for one, is neither set and stays as it is.
  if (anchors == leftTop) return topRight;
  if (anchors == topRight) return leftTop;
  return anchors;
}

}  // namespace

void MirrorControl(QWidget* control, TAnchorMirror anchors) {
  if (QWidget* parent = control->parentWidget()) {
    // With a parent 400 wide, a control at x 10 and 100 wide moves to 400 - 10 - 100 = 290. A
    // control without a parent keeps its place but still gets the direction and anchors.
    control->move(parent->width() - control->x() - control->width(), control->y());
  }
  control->setLayoutDirection(Qt::LeftToRight);
  SetAnchors(control, MirroredAnchors(GetAnchors(control), anchors));
}

void MirrorChildren(QWidget* parent, bool recursive, std::initializer_list<const QWidget*> except,
                    TAnchorMirror anchors) {
  const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // Child windows are left alone, together with their children.
    if (child->isWindow()) continue;
    const bool skipped = std::find(except.begin(), except.end(), child) != except.end();
    if (!skipped) MirrorControl(child, anchors);
    // An excepted control is not moved, but its children are still mirrored.
    if (recursive && IsContainer(child)) MirrorChildren(child, true, except, anchors);
  }
}

void MirrorTitleBitmap(TNStatic* title) {
  const QString name = title->BackgroundName();
  // An empty name or one that already has the prefix is left unchanged, so a second call does
  // nothing.
  if (!name.isEmpty() && !name.startsWith(QLatin1String("[U]")))
    title->SetBackgroundName("[U]" + name);
}

}  // namespace zabko
