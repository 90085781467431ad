/*
 * Sends every message to one installed handler, held in a function-local static; without one,
 * prints the text to stderr and answers Yes for yes/no prompts and Ok for the rest.
 */
#include "messages.h"

#include <cstdio>

namespace lodestar {

namespace {

MessageHandler& currentHandler() {
    static MessageHandler handler;
    return handler;
}

} // namespace

MessageAnswer showMessage(MessageKind kind, const std::string& text, MessageButtons buttons) {
    if (currentHandler()) return currentHandler()(kind, text, buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
    case MessageButtons::OkOpen:
        break;
    }
    return MessageAnswer::Ok;
}

MessageHandler setMessageHandler(MessageHandler handler) {
    // Moving the old handler out before assigning the new one lets the caller get it back and
    // restore it later.
    auto previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace lodestar
