// What the report assembly reads before a Calc may delete anything: the tables of each run,
// and the single-row look-ups whose table holds two rows for one key, named in the message.
#pragma once

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

namespace assembly {

void requireAssemblyInputs(const CalcRun& run, Prerequisites& p);

}  // namespace assembly
}  // namespace tamvex::daily
