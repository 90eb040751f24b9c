/*
 * Shows the fault first, then raises the flag that stops further nodes from evaluating.
 */
#include "fault.h"

#include <string>

#include "console.h"
#include "report_text.h"

void reportFault(std::string_view pattern, const char* nodeText)
{
    std::string message;
    appendFormatted(message, pattern, {nodeText});
    printText(message);
    evaluationFailed = true;
}
