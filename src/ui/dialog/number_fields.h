#pragma once

class LimitedEdit;
class Prompts;
class QString;

// A number typed or pasted past its box is refused whole (a cut number rings somebody else); a
// message says how many characters the field holds and which shorter form of the number fits.
void ExplainRefusedNumbers(LimitedEdit* box, const QString& field, int width, Prompts& prompts);

// That message for a number too long for field.
QString RefusedNumberMessage(const QString& field, int width, const QString& number);
