# The layers of the repository: every folder, with the folders it sits on. A folder may include the
# headers of, and link the libraries of, the folders it sits on and all that they sit on in turn, and
# nothing else: so no layer looks up, and no two look at each other. layers.cmake checks every include
# and every link line against this table; a new folder goes into it with what it sits on.
#
# "text" is the console's plain text type and number formatting (console/text.h, console/number_text.h),
# which the core and the layers without a terminal may use; "console" is the rest of it, the screen and
# the terminal, and only the console sees a terminal library.
set(layer_table
  #  folder      sits on
  "base:"                                # what every layer shares
  "text:base"
  "console:text"                         # the console layer, shared by both programs
  "syntax:text"                          # the core: the statement-list vocabulary and the line check
  "engine:syntax"                        # the core: the controller as one value
  "files:syntax"                         # the list files and the one writer of every file
  "lint:syntax"                          # the warnings of a list
  "prove:engine"                         # the proof of a list
  "chart:base"                           # timing charts, which draw what they are handed
  "scenario:prove,files"                 # the scenario language
  "trace:scenario,chart"                 # the signals of a run over time
  "report:engine,chart"                  # JUnit, coverage, the class matrix
  "shell:files,console"                  # the simulator's screen helpers, menu and loader
  "panel:shell,engine,scenario"          # the front panel; its watches read conditions as scenario files do
  "cli:scenario,trace,report,lint"       # the commands of omrix from the command line
  "game:console"                         # the maze game
  "programs:cli,panel,game"              # the two programs
  "tests:programs"                       # the tests of every layer, and their support
  "bench:tests"                          # the benchmarks, on the tests' support
  "fuzz:programs"                        # the fuzz targets
)
