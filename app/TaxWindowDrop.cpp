// TTaxWindow: a case file dropped on the window.
#include <optional>
#include <string>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "app/TaxWindow.h"
#include "platform/files/FileUri.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

namespace {

// The one local file a drag carries, while no dialog or message box runs.
std::optional<std::string> DroppedCaseFile(const QDropEvent& event) {
  if (ModalRunning() || event.mimeData() == nullptr) return std::nullopt;
  const QByteArray list = event.mimeData()->data(QStringLiteral("text/uri-list"));
  return SingleLocalPath(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

void Answer(QDropEvent& event, bool accept) {
  if (accept) {
    event.acceptProposedAction();
  } else {
    event.ignore();
  }
}

}  // namespace

void TTaxWindow::dragEnterEvent(QDragEnterEvent* event) {
  Answer(*event, DroppedCaseFile(*event).has_value());
}

void TTaxWindow::dragMoveEvent(QDragMoveEvent* event) {
  Answer(*event, DroppedCaseFile(*event).has_value());
}

void TTaxWindow::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = DroppedCaseFile(*event);
  Answer(*event, path.has_value());
  if (!path) return;
  // Opened once the drop has ended, so that the source is not kept waiting
  // while a message box tells of a file that cannot be read.
  QMetaObject::invokeMethod(
      this,
      [this, file = *path] {
        if (!ModalRunning()) OpenCaseFile(file);
      },
      Qt::QueuedConnection);
}

}  // namespace kavrel
