#pragma once
#include <functional>
#include <string>

namespace lodestar {

enum class MessageKind { Information, Warning, Error };
// OkOpen: "OK" and "Open", for a message that names a file the user may want to see at once.
enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel, OkOpen };
enum class MessageAnswer { Ok, Cancel, Yes, No, Open };

using MessageHandler = std::function<MessageAnswer(MessageKind, const std::string& text, MessageButtons)>;

// Every message box of the program goes through here, so tests can script the answers and read
// the exact texts. Without a handler the text goes to stderr and the answer is the first button.
MessageAnswer showMessage(MessageKind kind, const std::string& text, MessageButtons buttons = MessageButtons::Ok);

// Installs the handler and returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace lodestar
