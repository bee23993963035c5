/*
 * Maps a prompt's default button to the answer it stands for and implements the logging prompter,
 * which records each prompt and answers it at once.
 */
#include "base/prompter.h"

namespace lw::base {

Answer defaultAnswer(const Prompt& p) {
    // A default below 1 counts as the first button, and one beyond the set's buttons also gives
    // the first, so YesNo with 3 gives Yes.
    const int d = p.defaultButton < 1 ? 1 : p.defaultButton;
    switch (p.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return d == 2 ? Answer::Cancel : Answer::Ok;
    case Buttons::YesNo:
        return d == 2 ? Answer::No : Answer::Yes;
    case Buttons::YesNoCancel:
        return d == 3 ? Answer::Cancel : d == 2 ? Answer::No : Answer::Yes;
    case Buttons::RetryCancel:
        return d == 2 ? Answer::Cancel : Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return d == 3 ? Answer::Ignore : d == 2 ? Answer::Retry : Answer::Abort;
    }
    // Reached only for a Buttons value outside its enumerators.
    return Answer::Ok;
}

Answer LoggingPrompter::ask(const Prompt& prompt) {
    m_log.push_back(prompt);
    return defaultAnswer(prompt);
}

std::string LoggingPrompter::input(const InputPrompt& prompt) {
    // An input box is logged as an OK/Cancel prompt. An empty default text therefore comes back as
    // Cancel to its callers.
    m_log.push_back(Prompt{prompt.title, prompt.text, Buttons::OkCancel, Icon::None, 1});
    return prompt.defaultText;
}

} // namespace lw::base
