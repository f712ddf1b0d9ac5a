// What the main window puts between the connection flow and its boxes so that the program can
// end cleanly at any moment: the message service of the flow, which shows no box during an end
// asked for by a signal. The server client's channel, which bounds such an end and ends the
// requests of a step that the learner leaves, is net/deadline_channel.h.
#pragma once

#include <functional>

#include "core/window_services.h"
#include "net/deadline_channel.h"

namespace zabko {

// Forwards to the boxes of the flow's windows, except while Quiet says the program ends on a
// signal: then a box is not shown, and a question is answered no.
class TQuietMessages : public IMessageService {
 public:
  TQuietMessages(IMessageService& boxes, std::function<bool()> quiet)
      : boxes_(boxes), quiet_(std::move(quiet)) {}

  void ShowMessageWithLinks(const QString& caption, const QString& text,
                            const QStringList& links) override;
  bool AskYesNo(const QString& caption, const QString& text, int flags) override;

 private:
  IMessageService& boxes_;
  std::function<bool()> quiet_;
};

}  // namespace zabko
