// The words of ordinary sentences with the lemma and word class the word
// analyser must give them, one table per language, written by hand:
// plurals, third persons, umlaut plurals, irregular verbs, participles,
// contractions and clitics. Each language's dictionary comes from the
// installation's own sources, so the tables run without the FreeDict
// import: the core dictionary of the direction (articles, pronouns,
// prepositions, auxiliaries) and the morphology's word lists (common
// words with their inflection classes, as the import gives them), over
// the installation's tables with their verb classes. The French and
// Italian verb classes come from verbiste's templates: without them those
// tables are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "model/rules/ObjectPath.h"
#include "support/VerbClassTables.h"

namespace running_words_test {

// A word as it stands in a sentence, and the readings it must have among
// its words (a contraction's parts each give theirs): "lemma/class", the
// class as its part-of-speech number (1 noun, 3 verb, 4 adjective,
// 6 preposition, 9 article, 12 possessive, 14 personal pronoun), and the
// readings the tables would also make of it that it must not keep.
struct SWordCase {
  const char* word;  // UTF-8
  std::vector<std::string> readings;
  std::vector<std::string> absent = {};  // readings it must not have
};

using SLanguageTable = SCoreWordTable<SWordCase>;

// clang-format off
const SLanguageTable kTables[] = {
    {"English", kLanguageEnglish, kLanguageFrench, {
        // Once upon a time.
        {"upon", {"upon/6"}},
        // The children were playing in the gardens.
        {"children", {"child/1"}}, {"were", {"be/3"}}, {"playing", {"play/3"}},
        {"gardens", {"garden/1"}},
        // She knows that her brother's wives came yesterday.
        {"knows", {"know/3"}}, {"wives", {"wife/1"}}, {"came", {"come/3"}},
        // He has taken the knives from the shelves.
        {"has", {"have/3"}}, {"taken", {"take/3"}}, {"knives", {"knife/1"}},
        {"shelves", {"shelf/1"}},
        // I can't believe you've seen the mice.
        {"can't", {"can/3", "not/5"}}, {"you've", {"have/3"}}, {"seen", {"see/3"}},
        {"mice", {"mouse/1"}},
        // Their feet hurt after the geese bit them.
        {"feet", {"foot/1"}}, {"geese", {"goose/1"}}, {"bit", {"bite/3"}},
        // My sister doesn't study; she tries and cries.
        {"doesn't", {"do/3", "not/5"}}, {"tries", {"try/3"}}, {"cries", {"cry/3"}},
        // The countries' universities taught us about cities and babies.
        {"countries", {"country/1"}}, {"universities", {"university/1"}},
        {"taught", {"teach/3"}}, {"cities", {"city/1"}}, {"babies", {"baby/1"}},
        // We went home, bought potatoes and ate them.
        {"went", {"go/3"}}, {"bought", {"buy/3"}}, {"potatoes", {"potato/1"}},
        {"ate", {"eat/3"}},
        // He stopped, dropped his boxes and wrote the letters.
        {"stopped", {"stop/3"}}, {"dropped", {"drop/3"}}, {"boxes", {"box/1"}},
        {"wrote", {"write/3"}}, {"written", {"write/3"}}, {"letters", {"letter/1"}},
        // The thieves stole the women's watches.
        {"thieves", {"thief/1"}}, {"women", {"woman/1"}}, {"watches", {"watch/1", "watch/3"}},
        // It seems the teeth are fine; the men said so.
        {"seems", {"seem/3"}}, {"teeth", {"tooth/1"}}, {"men", {"man/1"}}, {"said", {"say/3"}},
        {"thought", {"think/3"}}, {"began", {"begin/3"}}, {"leaves", {"leaf/1", "leave/3"}},
    }},
    {"German", kLanguageGerman, kLanguageEnglish, {
        // Mit jedem Tag, an jeden Ort: desto besser.
        {"jedem", {"jeder/8"}}, {"jeden", {"jeder/8"}}, {"jede", {"jeder/8"}},
        {"desto", {"desto/5"}},
        // Die Kinder spielen im Garten hinter den Häusern.
        {"Kinder", {"Kind/1"}}, {"spielen", {"spielen/3"}}, {"im", {"in/6", "der/9"}},
        {"Häusern", {"Haus/1"}}, {"Häuser", {"Haus/1"}},
        // Meine Brüder und Mütter sahen die Bäume.
        {"Brüder", {"Bruder/1"}}, {"Mütter", {"Mutter/1"}}, {"sah", {"sehen/3"}},
        {"Bäume", {"Baum/1"}},
        // Er hat das Buch gelesen und ist nach Hause gegangen.
        {"hat", {"haben/3"}}, {"gelesen", {"lesen/3"}}, {"ist", {"sein/3"}},
        {"gegangen", {"gehen/3"}}, {"Bücher", {"Buch/1"}},
        // Sie nimmt den Zug und fährt zum Bahnhof.
        {"nimmt", {"nehmen/3"}}, {"fährt", {"fahren/3"}}, {"zum", {"zu/6", "der/9"}},
        {"Züge", {"Zug/1"}},
        // Wir wussten, dass der Vater kam und gab, was er hatte.
        {"wussten", {"wissen/3"}}, {"Väter", {"Vater/1"}}, {"kam", {"kommen/3"}},
        {"gab", {"geben/3"}}, {"hatte", {"haben/3"}},
        // Die Männer und Frauen gingen in die Städte.
        {"Männer", {"Mann/1"}}, {"Frauen", {"Frau/1"}}, {"gingen", {"gehen/3"}},
        {"Städte", {"Stadt/1"}},
        // Du sprichst, liest und schläfst zu viel.
        {"sprichst", {"sprechen/3"}}, {"liest", {"lesen/3"}}, {"schläfst", {"schlafen/3"}},
        // Die Vögel flogen über die Wälder; die Hunde liefen.
        {"Vögel", {"Vogel/1"}}, {"flogen", {"fliegen/3"}}, {"Wälder", {"Wald/1"}},
        {"Hunde", {"Hund/1"}}, {"liefen", {"laufen/3"}},
        // Ich habe ihn getroffen; er wurde müde und schrieb Briefe.
        {"getroffen", {"treffen/3"}}, {"wurde", {"werden/3"}}, {"schrieb", {"schreiben/3"}},
        {"Briefe", {"Brief/1"}}, {"geschrieben", {"schreiben/3"}},
        // Kannst du die Fragen der Schüler beantworten?
        {"Kannst", {"können/3"}}, {"Fragen", {"Frage/1"}}, {"Lehrerinnen", {"Lehrerin/1"}},
        {"größer", {"groß/4"}}, {"gesagt", {"sagen/3"}}, {"gemacht", {"machen/3"}},
        {"Nächte", {"Nacht/1"}}, {"Hände", {"Hand/1"}},
    }},
    {"Spanish", kLanguageSpanish, kLanguageEnglish, {
        // Las casas cuyos dueños.
        {"cuyos", {"cuyo/10"}}, {"cuyas", {"cuyo/10"}},
        // Los niños comieron en casa de sus abuelos.
        {"niños", {"niño/1"}}, {"comieron", {"comer/3"}}, {"abuelos", {"abuelo/1"}},
        // Del pueblo al mar hay dos horas.
        {"del", {"de/6", "el/9"}}, {"al", {"a/6", "el/9"}},
        {"horas", {"hora/1"}}, {"había", {"haber/3"}},
        // Ella tiene razón: las canciones son buenas.
        {"tiene", {"tener/3"}}, {"canciones", {"canción/1"}}, {"son", {"ser/3"}},
        {"buenas", {"bueno/4"}},
        // Fui a la ciudad y vi a mis amigos.
        {"fui", {"ser/3", "ir/3"}}, {"vi", {"ver/3"}}, {"amigos", {"amigo/1"}},
        // Hizo lo que pudo; dijo que vendría.
        {"hizo", {"hacer/3"}}, {"pudo", {"poder/3"}}, {"dijo", {"decir/3"}},
        {"vendría", {"venir/3"}},
        // Hemos puesto los lápices en las mesas.
        {"hemos", {"haber/3"}}, {"puesto", {"poner/3"}}, {"lápices", {"lápiz/1"}},
        {"mesas", {"mesa/1"}},
        // Duermo poco y pido ayuda; ellos juegan.
        {"duermo", {"dormir/3"}}, {"pido", {"pedir/3"}}, {"juegan", {"jugar/3"}},
        {"piensa", {"pensar/3"}}, {"vuelve", {"volver/3"}},
        // Los jóvenes leyeron los exámenes y las lecciones.
        {"jóvenes", {"joven/1"}}, {"leyeron", {"leer/3"}}, {"exámenes", {"examen/1"}},
        {"lecciones", {"lección/1"}},
        // Dámelo, dímelo: escribió una carta y la ha abierto.
        {"dámelo", {"dar/3"}}, {"escribió", {"escribir/3"}}, {"cartas", {"carta/1"}},
        {"abierto", {"abrir/3"}}, {"ha", {"haber/3"}},
        // Conozco las ciudades; estaban llenas de luces.
        {"conozco", {"conocer/3"}}, {"ciudades", {"ciudad/1"}}, {"estaban", {"estar/3"}},
        {"luces", {"luz/1"}}, {"veces", {"vez/1"}}, {"salgo", {"salir/3"}},
        {"supe", {"saber/3"}}, {"quiso", {"querer/3"}}, {"trajo", {"traer/3"}},
    }},
    {"French", kLanguageFrench, kLanguageEnglish, {
        // Ceux pour lesquels chacune parle, parce que, tandis que.
        {"ceux", {"celui/8"}}, {"celles", {"celui/8"}}, {"laquelle", {"lequel/10"}},
        {"lesquels", {"lequel/10"}},
        {"chacune", {"chacune/2"}}, {"parce", {"parce/7"}}, {"tandis", {"tandis/7"}},
        // Les enfants sont allés au marché avec leurs amis.
        {"enfants", {"enfant/1"}}, {"sont", {"être/3"}}, {"allés", {"allé/4"}},
        {"au", {"à/6", "le/9"}}, {"amis", {"ami/1"}},
        // A past participle is read as the adjective made from it, which
        // translates as its verb: "vu" of "voir" is the adjective "vu".
        // J'ai vu des chevaux et des oiseaux dans les journaux.
        {"J'ai", {"je/14", "avoir/3"}}, {"vu", {"vu/4"}}, {"des", {"de/6"}},
        {"chevaux", {"cheval/1"}}, {"oiseaux", {"oiseau/1"}}, {"journaux", {"journal/1"}},
        // Elle fait ce qu'elle peut; ils doivent partir.
        {"fait", {"faire/3"}}, {"peut", {"pouvoir/3"}}, {"doivent", {"devoir/3"}},
        {"veulent", {"vouloir/3"}}, {"savent", {"savoir/3"}},
        // Nous avons pris le train du matin.
        {"avons", {"avoir/3"}}, {"pris", {"pris/4"}}, {"du", {"de/6", "le/9"}},
        // Il était une fois des yeux et des genoux.
        {"était", {"être/3"}}, {"yeux", {"œil/1"}}, {"genoux", {"genou/1"}},
        // Elles ont écrit aux familles, puis elles ont lu.
        {"écrit", {"écrit/4"}}, {"aux", {"à/6", "le/9"}}, {"familles", {"famille/1"}},
        {"lu", {"lu/4"}}, {"ont", {"avoir/3"}},
        // Je viens, tu viens, ils viennent; il mourut.
        {"viens", {"venir/3"}}, {"viennent", {"venir/3"}}, {"venu", {"venu/4"}},
        {"mourut", {"mourir/3"}}, {"mort", {"mort/4"}},
        // Les femmes grandes et belles achètent des fleurs.
        {"femmes", {"femme/1"}}, {"grandes", {"grand/4"}}, {"belles", {"beau/4"}},
        {"achètent", {"acheter/3"}}, {"fleurs", {"fleur/1"}},
        // L'homme boit de l'eau; il a bu.
        // "leur" is a possessive and an indirect object.
        {"leur", {"leur/12", "ils/14"}}, {"L'homme", {"homme/1"}}, {"boit", {"boire/3"}}, {"bu", {"bu/4"}},
        {"finissons", {"finir/3"}}, {"choisi", {"choisi/4"}}, {"mis", {"mis/4"}},
        {"connaît", {"connaître/3"}}, {"reçu", {"reçu/4"}}, {"nouvelles", {"nouveau/4"}},
        {"vieilles", {"vieux/4"}}, {"travaux", {"travail/1"}}, {"appelle", {"appeler/3"}},
        // Il a plu, et cela suffit: the participle of a verb without a
        // direct object never agrees, so no plural of "plu" or "suffi"
        // reads "plus" (je plus, of plaire) or "suffis".
        {"plu", {"plu/4"}}, {"plus", {"plaire/3"}, {"plu/4"}},
        {"suffis", {"suffire/3"}, {"suffi/4"}},
    }},
    {"Italian", kLanguageItalian, kLanguageEnglish, {
        // La casa in cui molti amici, tranne alcune, neanche ciascuna; siccome
        // il signor Rossi vuol tener conto del qual caso.
        {"cui", {"cui/10"}}, {"molti", {"molto/20"}}, {"tranne", {"tranne/6"}},
        {"alcune", {"alcuno/20"}}, {"neanche", {"neanche/5"}}, {"ciascuna", {"ciascuno/20"}},
        {"siccome", {"siccome/7"}}, {"signor", {"signore/1"}}, {"tener", {"tenere/3"}},
        {"qual", {"quale/10"}},
        // I bambini sono andati al mare con gli amici.
        {"bambini", {"bambino/1"}}, {"sono", {"essere/3"}}, {"andati", {"andare/3"}},
        {"al", {"a/6", "il/9"}}, {"amici", {"amico/1"}},
        // Dell'acqua e del pane: ne ho bisogno.
        {"del", {"di/6", "il/9"}}, {"ho", {"avere/3"}},
        // "di" is no imperative of "dire", "mio" no form of "io" here.
        {"di", {"di/6"}, {"dire/3"}}, {"mio", {"mio/12"}, {"io/14"}},
        // Viene a casa e dice che sa tutto.
        {"viene", {"venire/3"}}, {"dice", {"dire/3"}}, {"sa", {"sapere/3"}},
        {"so", {"sapere/3"}}, {"vengono", {"venire/3"}}, {"dicono", {"dire/3"}},
        // Ha fatto quello che ha detto; abbiamo visto le città.
        {"fatto", {"fare/3"}}, {"detto", {"dire/3"}}, {"abbiamo", {"avere/3"}},
        {"preso", {"prendere/3"}}, {"città", {"città/1"}}, {"visto", {"vedere/3"}},
        {"vidi", {"vedere/3"}}, {"vedrò", {"vedere/3"}},
        // Un bel giorno, quel buon uomo andò a San Marco senza alcun amico.
        {"bel", {"bello/4"}}, {"quel", {"quello/8"}}, {"buon", {"buono/4"}},
        {"San", {"santo/4"}}, {"alcun", {"alcuno/20"}}, {"nessun", {"nessuno/20"}},
        {"belle", {"bello/4"}}, {"quelli", {"quello/8"}}, {"buona", {"buono/4"}},
        {"santi", {"santo/4"}}, {"nessuna", {"nessuno/20"}},
        // Le donne hanno letto i giornali nelle piazze.
        {"donne", {"donna/1"}}, {"hanno", {"avere/3"}}, {"letto", {"leggere/3"}},
        {"giornali", {"giornale/1"}}, {"nelle", {"in/6", "il/9"}}, {"piazze", {"piazza/1"}},
        // Farlo è facile: dimmelo e vai ad aprire.
        {"farlo", {"fare/3", "lui/14"}}, {"aver", {"avere/3"}}, {"ad", {"a/6"}},
        {"vai", {"andare/3"}}, {"aprire", {"aprire/3"}},
        // Gli uomini presero le uova e le braccia.
        {"uomini", {"uomo/1"}}, {"presero", {"prendere/3"}}, {"uova", {"uovo/1"}},
        {"braccia", {"braccio/1"}},
        // Era stanca; erano i miei figli e le mie figlie.
        {"era", {"essere/3"}}, {"stanca", {"stanco/4"}}, {"miei", {"mio/12"}},
        {"mie", {"mio/12"}}, {"figli", {"figlio/1"}},
        // Può venire domani; vogliono uscire ma devono restare.
        {"può", {"potere/3"}}, {"vogliono", {"volere/3"}}, {"devono", {"dovere/3"}},
        {"esce", {"uscire/3"}}, {"capisce", {"capire/3"}},
        // Abbiamo conosciuto gli amici dei medici nei parchi.
        {"conosciuto", {"conoscere/3"}}, {"dei", {"di/6", "il/9"}}, {"medici", {"medico/1"}},
        {"nei", {"in/6", "il/9"}}, {"parchi", {"parco/1"}}, {"chiesto", {"chiedere/3"}},
        {"scritto", {"scrivere/3"}}, {"bevuto", {"bere/3"}}, {"tenuto", {"tenere/3"}},
        {"aperto", {"aprire/3"}},
    }},
    {"Portuguese", kLanguagePortuguese, kLanguageEnglish, {
        // Os amigos cujas casas ficam lá pra trás, diante do rio.
        {"cujas", {"cujo/10"}}, {"pra", {"pra/6"}}, {"trás", {"trás/5"}},
        {"diante", {"diante/5"}},
        // Os filhos foram à escola com os amigos.
        {"filhos", {"filho/1"}}, {"foram", {"ser/3", "ir/3"}}, {"amigos", {"amigo/1"}},
        // Ele tem razão: as canções são boas.
        {"tem", {"ter/3"}}, {"canções", {"canção/1"}}, {"são", {"ser/3"}},
        {"boas", {"bom/4"}},
        // Do pai ao filho, na casa e no jardim.
        {"do", {"de/6", "o/9"}}, {"ao", {"a/6", "o/9"}}, {"na", {"em/6", "o/9"}},
        {"no", {"em/6", "o/9"}}, {"pelo", {"por/6", "o/9"}},
        // Eu sei que ela vê e dá tudo.
        {"meu", {"meu/12"}, {"eu/14"}}, {"sei", {"saber/3"}}, {"vê", {"ver/3"}}, {"dá", {"dar/3"}}, {"fez", {"fazer/3"}},
        {"disse", {"dizer/3"}}, {"pôs", {"pôr/3"}}, {"veio", {"vir/3"}},
        // Os homens e as mulheres leram os jornais.
        {"homens", {"homem/1"}}, {"mulheres", {"mulher/1"}}, {"leram", {"ler/3"}},
        {"jornais", {"jornal/1"}},
        // Os cães e os pães dos capitães.
        {"cães", {"cão/1"}}, {"pães", {"pão/1"}}, {"capitães", {"capitão/1"}},
        {"nações", {"nação/1"}},
        // Temos feito isso; ela tinha escrito e dito.
        {"temos", {"ter/3"}}, {"feito", {"fazer/3"}}, {"tinha", {"ter/3"}},
        {"escrito", {"escrever/3"}}, {"dito", {"dizer/3"}},
        // Podem vir amanhã; querem comer.
        {"podem", {"poder/3"}}, {"querem", {"querer/3"}}, {"vêm", {"vir/3"}},
        {"estava", {"estar/3"}}, {"houve", {"haver/3"}},
        // Os papéis e os hotéis das cidades.
        {"papéis", {"papel/1"}}, {"hotéis", {"hotel/1"}}, {"cidades", {"cidade/1"}},
        {"luzes", {"luz/1"}}, {"difíceis", {"difícil/4"}},
        // Ouço, peço e durmo; eles trouxeram tudo.
        {"ouço", {"ouvir/3"}}, {"peço", {"pedir/3"}}, {"durmo", {"dormir/3"}},
        {"trouxeram", {"trazer/3"}}, {"soube", {"saber/3"}}, {"quis", {"querer/3"}},
    }},
};
// clang-format on

// The "lemma/class" of every source reading of the token's words.
std::vector<std::string> TokenReadings(const CTransWordArray& words) {
  std::vector<std::string> readings;
  for (uint32_t w = 0; w < words.GetCount(); ++w) {
    const CTransWord word = words.GetAt(w);
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      readings.push_back(Utf8(reading.GetEntryText()) + "/" +
                         std::to_string(reading.GetCategory()));
    }
  }
  return readings;
}

class RunningWordsTest : public CAnalysisTest,
                         public ::testing::WithParamInterface<SLanguageTable> {};

TEST_P(RunningWordsTest, SentenceWordsGetTheirLemmasAndClasses) {
  const SLanguageTable& table = GetParam();
  bool skip = false;
  const std::string why = InstallCoreWords(table.language, table.otherLanguage, skip);
  if (skip) GTEST_SKIP() << why;
  ASSERT_TRUE(why.empty()) << why;
  CSourceWordAnalyser& analyser = MakeAnalyser();
  for (const SWordCase& c : table.words) {
    const std::vector<std::string> readings =
        TokenReadings(analyser.AnalyseToken(Cp(c.word), 1, nullptr));
    for (const std::string& expected : c.readings) {
      EXPECT_NE(std::find(readings.begin(), readings.end(), expected), readings.end())
          << c.word << " lacks " << expected << "; it has " << ::testing::PrintToString(readings);
    }
    for (const std::string& wrong : c.absent) {
      EXPECT_EQ(std::find(readings.begin(), readings.end(), wrong), readings.end())
          << c.word << " is read as " << wrong;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, RunningWordsTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<SLanguageTable>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace running_words_test
