// Saving and loading a word-database-shaped packet: 10,000 sub-packets, each with a few
// integers, 8-bit strings and wide strings.
#include <benchmark/benchmark.h>

#include "core/data_packet.h"
#include "platform/stream.h"

namespace {

// Builds a top-level packet holding the integer 3010 and one packet of 10,000 word sub-packets.
// Each word holds three integers, two 8-bit strings, two wide strings and a nested packet with one
// 8-bit string, so the saved form mixes small fixed fields with string payloads.
std::unique_ptr<zabko::TDataPacket> WordDatabaseShaped() {
  auto db = std::make_unique<zabko::TDataPacket>();
  db->AddInteger(3010);
  zabko::TDataPacket* words = db->AddNewPacket();
  for (int i = 0; i < 10000; ++i) {
    zabko::TDataPacket* w = words->AddNewPacket();
    w->AddInteger(i);
    w->AddInteger(i % 26);
    w->AddInteger(2);
    w->AddString("word" + QByteArray::number(i));
    w->AddString("\xF9\xEC\xE5\xED");
    w->AddUTFString(QStringLiteral("abandon %1").arg(i));
    w->AddUTFString(QString::fromUtf8("לנטוש, לעזוב"));
    w->AddNewPacket()->AddString("sound" + QByteArray::number(i));
  }
  return db;
}

void BM_SaveBinary(benchmark::State& state) {
  auto db = WordDatabaseShaped();
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray form = db->SaveToBytes();
    // Adds up the encoded size of every iteration, so SetBytesProcessed reports throughput over
    // the bytes actually produced.
    bytes += form.size();
    // Passing the data pointer to DoNotOptimize keeps the compiler from dropping the save as an
    // unused result.
    benchmark::DoNotOptimize(form.constData());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveBinary);

// Freeing the loaded packet is not part of loading it: it happens outside the timed region.
void BM_LoadBinary(benchmark::State& state) {
  // The binary form is built once, before the loop, so only the parse is timed.
  const QByteArray form = WordDatabaseShaped()->SaveToBytes();
  for (auto _ : state) {
    // Each iteration loads into a new, empty packet, so a load never appends to the previous
    // iteration's result.
    auto p = std::make_unique<zabko::TDataPacket>();
    zabko::TMemoryStream stream(form);
    p->LoadFromStream(stream);
    benchmark::DoNotOptimize(p->PacketCount());
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  // Throughput here counts input bytes, that is iterations times the size of the binary form.
  state.SetBytesProcessed(state.iterations() * form.size());
}
BENCHMARK(BM_LoadBinary);

void BM_SaveHex(benchmark::State& state) {
  auto db = WordDatabaseShaped();
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray hex = db->SaveToHexString();
    bytes += hex.size();
    benchmark::DoNotOptimize(hex.constData());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveHex);

void BM_LoadHex(benchmark::State& state) {
  // The hex text is produced once, outside the timed loop, so only the hex load is measured.
  const QByteArray hex = WordDatabaseShaped()->SaveToHexString();
  for (auto _ : state) {
    auto p = std::make_unique<zabko::TDataPacket>();
    p->LoadFromHexString(hex);
    benchmark::DoNotOptimize(p->PacketCount());
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * hex.size());
}
BENCHMARK(BM_LoadHex);

void BM_HexEncode(benchmark::State& state) {
  const QByteArray form = WordDatabaseShaped()->SaveToBytes();
  for (auto _ : state) {
    // Encodes the raw bytes alone. This separates the cost of the hex conversion from the
    // serialisation that BM_SaveHex also includes.
    const QByteArray hex = zabko::BytesToHex(form.constData(), form.size());
    benchmark::DoNotOptimize(hex.constData());
  }
  state.SetBytesProcessed(state.iterations() * form.size());
}
BENCHMARK(BM_HexEncode);

void BM_HexDecode(benchmark::State& state) {
  const QByteArray form = WordDatabaseShaped()->SaveToBytes();
  const QByteArray hex = zabko::BytesToHex(form.constData(), form.size());
  for (auto _ : state) {
    // Each iteration decodes the hex text of the same binary form used by BM_HexEncode, so the two
    // benchmarks are directly comparable.
    const QByteArray bytes = zabko::HexToBytes(hex.constData(), hex.size());
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.SetBytesProcessed(state.iterations() * hex.size());
}
BENCHMARK(BM_HexDecode);

}  // namespace
