/*
 * Measures how fast template text is decrypted at two sizes, 64 and 4,096 characters.
 */
#include "engines/DES.h"
#include "engines/TemplateKey.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every engine load deciphers its company-name template.
void BM_DecryptTemplate(benchmark::State& state) {
    const std::string plain(static_cast<std::size_t>(state.range(0)), 'a');
    // Encrypted before the loop, so the timing covers decryption alone.
    const std::string cipher = corvane::EncryptTemplate(plain, corvane::kDefaultTemplateKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::DecryptTemplate(cipher, corvane::kDefaultTemplateKey));
    }
    // Throughput counts the plain text's length, not the ciphertext's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecryptTemplate)->Arg(64)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
