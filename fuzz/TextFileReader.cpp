// Feeds arbitrary bytes to the settings-file reader in the order a settings reader uses it:
// strings, integers, reals and Booleans, until the end of the input.
#include "rtl/Exceptions.h"
#include "rtl/TextFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    auto Reader = TTextFileReader::FromText(std::string(reinterpret_cast<const char*>(Data), Size));
    for (int Step = 0; !Reader.Eof(); ++Step) {
        try {
            switch (Step % 5) {
            case 0: {
                std::string S;
                Reader.ReadLn(S);
                break;
            }
            case 1: {
                int32_t N;
                Reader.ReadLn(N);
                break;
            }
            case 2: {
                double X;
                Reader.ReadLn(X);
                // A real that was read is finite and survives a write and a second read.
                if (!std::isfinite(X)) std::abort();
                auto Again = TTextFileReader::FromText(FloatToTextFileStr(X));
                double Y;
                Again.ReadLn(Y);
                if (!(Y == X || std::fabs(Y - X) <= std::fabs(X) * 1e-14)) std::abort();
                break;
            }
            case 3: {
                int64_t N;
                Reader.ReadLn(N);
                break;
            }
            default: {
                bool B;
                Reader.ReadLn(B);
                break;
            }
            }
        } catch (const EInOutError& E) {
            if (E.ErrorCode != InOutInvalidNumericFormat) std::abort();
        }
    }
    return 0;
}
