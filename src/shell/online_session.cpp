#include "shell/online_session.h"

OnlineSession::OnlineSession(std::unique_ptr<Link> link, net::ClientOptions options, SharedSurface floor,
                             std::string where)
    : Link_(std::move(link)), As_(options.As), Client_(std::move(options), std::move(floor)), Where_(std::move(where)) {}

void OnlineSession::Pump() {
  std::vector<std::uint8_t> message;
  // Messages that came before a close still count (a refusal's reason, say).
  while (Link_->Receive(message)) {
    if (!Client_.Received(message)) {
      Link_->Close("a malformed message from the relay");
      break;
    }
  }
  // A greeting waits for the link to open; the rest goes as it comes.
  if (Link_->Status() != Link::State::Open) return;
  for (auto& bytes : Client_.TakeOutgoing()) Link_->Send(std::move(bytes));
}

std::string OnlineSession::LostWhy() const {
  const std::string why = Link_->CloseReason();
  return why.empty() ? "the connection to the game was lost" : why;
}
