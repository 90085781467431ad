#pragma once
#include "core/lines.h"
#include "submissionrun.h"

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace lodestar {

class CookieSession;
class HttpClient;

// The Content-Type of an IndexNow engine's JSON posts.
inline constexpr const char* kJsonContentType = "application/json; charset=utf-8";
// The Accept header of an engine's requests: what a browser asks for when it opens a page.
inline constexpr const char* kPageAccept = "text/html,application/xhtml+xml,*/*;q=0.8";
// The most requests of one turn, redirects aside, when it fetches forms or logs in.
inline constexpr int kTurnRequestLimit = 8;
// The most of an answer a turn reads. A directory's form page or its thank-you page is far smaller,
// and twenty turns at once then hold little; a larger answer ends the turn as a failure.
inline constexpr size_t kAnswerLimit = size_t{1} << 20;

// Sets the headers every request of an engine's turn carries: the User-Agent (the default one when
// empty), Accept, and as Referer the record's "$REF$" value, else its submit page (line 2).
void useEngineHeaders(HttpClient& client, const Lines& record, const std::string& userAgent);

// One request of an engine's turn, as far as it is known before anything is sent: a later answer
// may still change the address (a form's current action) and the body (a form's current hidden
// values).
struct TurnStep {
    enum class Kind { LoginPage, Login, SubmitPage, Submit, JsonBody, Body };
    Kind kind = Kind::Submit;
    bool post = false;
    std::string url;
    std::string body;      // none for a JSON body, which stays in the record:
    size_t recordLine = 0; // its line there

    // What a person is told the step does: "GET login page", "POST login", ...
    std::string title() const;
};

// The requests a request record asks for, in order: log in (the login page, the login), the
// submit page fetched afresh, the submission itself (or the JSON bodies of an IndexNow record).
// None for a record without a method.
std::vector<TurnStep> turnSteps(const Lines& record);

// The turn told to a person before anything is sent: one line per step ("2. POST login to the login
// form's action"), its body below it with the pairs a fetched page fills in named (a JSON post's content
// type and body whole), then how the answer is judged.
Lines describeTurn(const Lines& record);

// One engine's turn, step by step on a client of its own, for a driver that runs many turns at once:
// next() sets the client up for the next request, ended() takes its outcome, and once next() says no
// more, result() is the turn's result. A turn's cookies are its own; its pages are read to the page
// limit; its final answer is judged (answerverdict.h).
class EngineTurn {
public:
    // Throws Error for a record too short to be one. `userAgent` empty: the default one. The record
    // must outlive the turn.
    EngineTurn(const Lines& record, int timeoutSeconds, const std::string& userAgent = {});
    ~EngineTurn();
    EngineTurn(const EngineTurn&) = delete;
    EngineTurn& operator=(const EngineTurn&) = delete;

    HttpClient& client() { return *client_; }
    // False when the turn has ended; else the client is ready and `post` says which call.
    bool next(bool& post);
    // What the client's get or post returned.
    void ended(bool done);
    const ExchangeResult& result() const { return result_; }
    // The turn's steps, as far as its answers have filled them in.
    const std::vector<TurnStep>& steps() const { return steps_; }
    // The body of the last answer, to the answer limit.
    const std::string& lastBody() const { return body_.text; }

private:
    void finish(ExchangeResult result);
    // The step's answer failed: its status and reason, with the step named unless it is the last.
    void failStep(const std::string& reason);
    // What the answer to the current step changes for the next ones; false when it ends the turn.
    bool takeAnswer();

    const Lines& record_;
    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<CookieSession> session_;
    std::vector<TurnStep> steps_;
    size_t step_ = 0;
    int requests_ = 0;
    bool over_ = false;
    // The answer's body, in a string that grows in steps no larger than the limit allows.
    struct Body : std::streambuf {
        std::string text;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* data, std::streamsize size) override;
    } body_;
    std::ostream bodyStream_{&body_};
    ExchangeResult result_;
};

} // namespace lodestar
