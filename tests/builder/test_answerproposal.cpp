// The text the Engine Builder proposes for an engine's "$PASSED$" or "$FAILED$" section from a test's
// answer: the title or first heading the submit page lacks, else what the answer shows in place of the
// submit page's text; and the run finds it in that answer.
#include "builder/answerproposal.h"
#include "submit/answerverdict.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

const std::string kSubmitPage = "<html><head><title>Example Directory</title></head><body>"
                                "<h1>Add your site</h1><form><p>URL <input name=url></p>"
                                "<p>Title <input name=title></p><input type=submit value=Add></form>"
                                "<p>Copyright Example</p></body></html>";

} // namespace

TEST(AnswerProposal, TakesWhatTellsTheAnswerFromTheSubmitPage) {
    const struct {
        const char* name;
        std::string answer;
        std::string submitPage;
        std::string proposed;
    } cases[] = {
        {"a thank-you page under the site's title: its heading",
         "<html><head><title>Example Directory</title></head><body><h1>Thank you for your submission</h1>"
         "<p>We review every site.</p></body></html>",
         kSubmitPage, "Thank you for your submission"},
        {"a title of its own comes first", "<title>Site added - Example Directory</title><h1>Add your site</h1>",
         kSubmitPage, "Site added - Example Directory"},
        {"a heading written with markup, entities and a line break, as the page shows it",
         "<title>Example Directory</title><h2>  Thanks &amp; <em>welcome</em><br>aboard  </h2>", kSubmitPage,
         "Thanks & welcome aboard"},
        {"the first heading only, whatever its level",
         "<title>Example Directory</title><h3>Received</h3><h1>Later heading</h1>", kSubmitPage, "Received"},
        {"the form shown again: the message it carries",
         "<html><head><title>Example Directory</title></head><body><h1>Add your site</h1>"
         "<p class=error>Error: the <b>URL</b> is not valid.</p><form><p>URL <input name=url></p>"
         "<p>Title <input name=title></p><input type=submit value=Add></form><p>Copyright "
         "Example</p></body></html>",
         kSubmitPage, "Error: the URL is not valid."},
        {"a long title is cut to its first words",
         "<title>one two three four five six seven eight nine ten eleven twelve thirteen</title>", kSubmitPage,
         "one two three four five six seven eight nine ten eleven twelve"},
        {"no submit page to compare with: the title", "<title>Example Directory</title><h1>Thanks</h1>", "",
         "Example Directory"},
        {"letter case does not make a text new", "<title>EXAMPLE directory</title><h1>add YOUR site</h1>",
         kSubmitPage, ""},
        {"nothing the submit page does not show", kSubmitPage, kSubmitPage, ""},
        {"a page without text", "", kSubmitPage, ""},
        // Found by fuzzing: a run reads a no-break space as a space after a plain character, not after a
        // Latin-1 one; a text is proposed as the page writes it, and spaces alone are none.
        {"no-break spaces alone", "\xA0<p>\xC2\xA0 \xA0</p>", "", ""},
        {"Latin-1 no-break spaces in a row", "<h1>a/\xA0 \xA0\xA0 b</h1>", "", "a/\xA0 \xA0\xA0 b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string proposed = proposeAnswerText(c.answer, c.submitPage);
        EXPECT_EQ(proposed, c.proposed);
        if (proposed.empty()) continue;
        // The run judges the same answer a pass by the text proposed for it.
        EXPECT_TRUE(judgeAnswer({"E", "$PASSED$", proposed, "$END$"}, c.answer).passed);
    }
}
