#include "engine/configuration/EngineConfiguration.h"

#include <new>

#include "base/core/NeverDestroyed.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/translation/TranslationPass.h"

namespace {

// Every rule base of the process compiles its texts with the one real
// compiler; it holds no state between compiles.
CRuleTextCompiler* RuleCompiler() {
  static CNeverDestroyed<CRuleTextCompilerService> compiler;
  return &compiler.Get();
}

CRuleRunDriver* MakeRuleRunDriver(const CRefString& name, int32_t sourceLanguage,
                                  int32_t targetLanguage, CCompiledProcedureCache& compiledCache,
                                  CSecondProcedureCache& secondCache) {
  return new (std::nothrow) CRuleRunDriver(name, sourceLanguage, targetLanguage, compiledCache,
                                           secondCache, RuleCompiler());
}

}  // namespace

CEngineConfiguration::CEngineConfiguration(const CEngineCommandLine* commandLine,
                                           LanguageModuleMaker moduleMaker,
                                           const SLanguagePair& onlyPair)
    : CPairConfiguration(MakeOptions(commandLine, moduleMaker, onlyPair)) {}

SPairConfigurationOptions CEngineConfiguration::MakeOptions(const CEngineCommandLine* commandLine,
                                                            LanguageModuleMaker moduleMaker,
                                                            const SLanguagePair& onlyPair) {
  SPairConfigurationOptions options;
  if (commandLine != nullptr) {
    options.keyedMainDictionaries = commandLine->HasValue(kEngineBtree);
    options.live = commandLine->HasValue(kEngineLive);
  }
  // The analysers are made by the source analysis (the default factory);
  // each direction translates through the rule interpreter's driver over
  // its rule base.
  options.analyserFactory = nullptr;
  options.moduleMaker = moduleMaker;
  options.driverFactory = MakeRuleRunDriver;
  options.onlyFirst = onlyPair.first;
  options.onlySecond = onlyPair.second;
  return options;
}
