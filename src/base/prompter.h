// Every message box, question and input box of the program goes through a Prompter: the screens
// implement it with Qt dialogs, tests with scripted answers, unattended runs with a logging one.
// Texts use CR (character 13) as the line break; the Qt implementation turns it into a new line.
#pragma once

#include <string>
#include <vector>

namespace lw::base {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

inline constexpr char kCr = '\r';

struct Prompt {
    std::string title;
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1-based, as the buttons are listed in Buttons
};

struct InputPrompt {
    std::string title;
    std::string text;
    std::string defaultText;
};

// The answer the default button gives.
Answer defaultAnswer(const Prompt& p);

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Prompt& prompt) = 0;
    // The typed text; Cancel gives the empty text, which callers treat as Cancel.
    virtual std::string input(const InputPrompt& prompt) = 0;

    // A message with an OK button only.
    void message(std::string text, std::string title = "", Icon icon = Icon::None) {
        ask(Prompt{std::move(title), std::move(text), Buttons::Ok, icon, 1});
    }
};

// Never waits: answers every question with its default button and an input box with its default
// text, and keeps what was asked, for unattended runs and the command line.
class LoggingPrompter : public Prompter {
public:
    Answer ask(const Prompt& prompt) override;
    std::string input(const InputPrompt& prompt) override;
    const std::vector<Prompt>& log() const { return m_log; }

private:
    std::vector<Prompt> m_log;
};

} // namespace lw::base
