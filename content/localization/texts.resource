<?xml version="1.0" encoding="UTF-8"?>
<!-- The text tables of the windows, one "text" resource per language code, ids in lower case. -->
<resources>
  <resource name="en" type="text">
    <section name="main">
      <text id="application_name" text="The Quiet Study"/>
      <text id="exit_title" text="Leave the game?"/>
      <text id="exit_text_0" text="The house will wait."/>
      <text id="exit_text_1" text="Your progress is saved"/>
      <text id="exit_text_2" text="when you leave."/>
      <text id="loading" text="Loading..."/>
      <text id="menu_title" text="The Quiet Study"/>
      <text id="menu_start_game" text="New game"/>
      <text id="menu_profile" text="Players"/>
      <text id="menu_options" text="Options"/>
      <text id="menu_records" text="Records"/>
      <text id="menu_help" text="Help"/>
      <text id="menu_exit" text="Leave"/>
      <text id="profile_welcome" text="Welcome,"/>
      <text id="profile_welcome_1" text="!"/>
      <text id="save_failed_title" text="Game not saved"/>
      <text id="save_failed_text" text="The disk is full or cannot be written. You can go on playing."/>
      <text id="button_ok" text="OK"/>
      <text id="button_yes" text="Yes"/>
      <text id="button_no" text="No"/>
      <text id="button_cancel" text="Cancel"/>
      <text id="credits_0" text="The Quiet Study"/>
      <text id="credits_1" text="Story and pictures: the study's keepers"/>
      <text id="credits_2" text="Music: a small synthesiser"/>
      <text id="credits_3" text="Engine: made by hand, line by line"/>
      <text id="credits_4" text="Thanks to every curious visitor"/>
      <text id="credits_5" text="and to the owl at the window."/>
      <text id="hit_mouse_button_to_continue" text="Click to continue"/>
      <text id="lawyer_letter" text="My dear grandchild, you have found the gem. The crown waits upstairs in the attic."/>
      <text id="new_profile_title" text="New player"/>
      <text id="rename_profile_title" text="Rename player"/>
      <text id="enter_your_name" text="Please enter your name:"/>
      <text id="profile_name_conflict_title" text="Name taken"/>
      <text id="profile_name_conflict_text_0" text="A player of this name"/>
      <text id="profile_name_conflict_text_1" text="is already here."/>
      <text id="profile_name_conflict_text_2" text="Please choose another name."/>
      <text id="delete_profile_title" text="Delete player"/>
      <text id="delete_profile_text_0" text="Do you really want"/>
      <text id="delete_profile_text_1" text="to delete the player"/>
      <text id="delete_profile_text_3" text="?"/>
      <text id="profile_error_title" text="Cannot save"/>
      <text id="profile_error_text" text="The players could not be saved. Nothing was changed."/>
    </section>
    <section name="hero">
      <text id="all_done" text="There is nothing more to find here."/>
      <text id="ispy3" text="Look closely: one of these is hiding nearby."/>
      <text id="ispy5" text="Almost there, keep looking."/>
      <text id="ispy_begin" text="Find the things shown below to earn a hint."/>
      <text id="journal_begin" text="My journal keeps everything I have learned."/>
      <text id="abort01" text="That does not work."/>
      <text id="abort02" text="No, not there."/>
      <text id="abort03" text="I don't think so."/>
      <text id="abort04" text="That makes no sense."/>
      <text id="abort05" text="Let me try something else."/>
    </section>
    <section name="minigames">
      <text id="notebook_chief" text="Tuesday. The hall clock runs slow again: ring the clockmaker, 812-09-43."/>
      <text id="cancel_mini_game" text="Skip"/>
      <text id="skip_minigame_title" text="Skip this puzzle?"/>
      <text id="skip_minigame" text="Skipping it costs three hints."/>
      <text id="no_more_hints" text="A puzzle can be skipped for three hints. Earn them from the cards in the rooms and the lens search on the panel."/>
      <text id="safe_rule" text="Type the number, then OK. C clears."/>
    </section>
    <section name="journal">
      <text id="diary_story" text="Story"/>
      <text id="diary_pictures" text="Pictures"/>
      <text id="diary_scheme" text="Scheme"/>
      <text id="diary_petition" text="Petition"/>
      <text id="diary_view" text="Replay"/>
      <text id="diary_story_title" text="The story so far"/>
      <text id="diary_pictures_title" text="Pictures"/>
      <text id="diary_scheme_title" text="The scheme"/>
      <text id="diary_goals_title" text="Aims"/>
      <text id="comics_text_1" text="In the study I gathered Grandfather's things, opened his drawer with the key and found his note."/>
      <text id="comics_text_2" text="In the garden hall I dug up a green gem, and the letter behind the door sent me up to the attic."/>
      <text id="petition" text="Petition"/>
      <text id="petition_main" text="We, the neighbours of the old house, ask that the garden hall stays open to everyone who loves flowers."/>
      <text id="petition_1" text="The gardener and the baker have signed it."/>
      <text id="petition_2" text="Still two names. The teacher has promised to sign."/>
      <text id="petition_3" text="Three names now. The teacher signed today."/>
      <text id="petition_4" text="Four names. Only one more is needed."/>
      <text id="petition_5" text="All five names are there. The hall stays open!"/>
      <text id="scheme_1" text="Grandfather's plan of the house: the study below, the garden hall beside it and the attic above them both."/>
      <text id="scheme_2" text="The plan marks a hiding place in the attic wall."/>
      <text id="tut" text="What you find goes into the panel below. Click a thing there to take it in your hand."/>
      <text id="ispy1" text="Each star here is a hint the search can pay. Find the things in the list below before the time runs out."/>
      <text id="ispy2" text="Hurry: the second star is about to go."/>
      <text id="ispy4" text="Stuck in one place? Go back to the map and try another."/>
      <text id="ispyexit" text="This button leaves the search. The hints it could pay are lost."/>
      <text id="tutjournal" text="A piece of an old photograph went into your journal. Click the journal at the left of the panel to go on."/>
    </section>
    <section name="map">
      <text id="gate" text="Town gate"/>
      <text id="house" text="Family house"/>
      <text id="lower" text="Lower town"/>
      <text id="bank" text="Bank"/>
      <text id="shop" text="Shop"/>
      <text id="police" text="Police station"/>
      <text id="museum" text="Museum"/>
      <text id="rar" text="Old tower"/>
      <text id="cave" text="Cave"/>
      <text id="please_wait" text="Please wait..."/>
      <text id="ispy_items_remained" text="Things left to find:"/>
      <text id="cancel_i_spy" text="Leave"/>
      <text id="ispy_exit" text="Leave the search? The hints it could pay are lost."/>
    </section>
    <section name="get_hint">
      <text id="star" text="Star"/>
      <text id="heart" text="Heart"/>
      <text id="moon" text="Moon"/>
      <text id="bell" text="Bell"/>
      <text id="fish" text="Fish"/>
      <text id="leaf" text="Leaf"/>
      <text id="crown" text="Crown"/>
      <text id="mushroom" text="Mushroom"/>
      <text id="umbrella" text="Umbrella"/>
      <text id="anchor" text="Anchor"/>
    </section>
    <section name="get_hint_2">
      <text id="star" text="Star"/>
      <text id="heart" text="Heart"/>
      <text id="moon" text="Moon"/>
      <text id="bell" text="Bell"/>
      <text id="fish" text="Fish"/>
      <text id="leaf" text="Leaf"/>
      <text id="crown" text="Crown"/>
      <text id="mushroom" text="Mushroom"/>
      <text id="umbrella" text="Umbrella"/>
      <text id="anchor" text="Anchor"/>
    </section>
    <section name="get_hint_3">
      <text id="star" text="Star"/>
      <text id="heart" text="Heart"/>
      <text id="moon" text="Moon"/>
      <text id="bell" text="Bell"/>
      <text id="fish" text="Fish"/>
      <text id="leaf" text="Leaf"/>
      <text id="crown" text="Crown"/>
      <text id="mushroom" text="Mushroom"/>
      <text id="umbrella" text="Umbrella"/>
      <text id="anchor" text="Anchor"/>
    </section>
    <section name="menu_screens">
      <text id="options_title" text="Options"/>
      <text id="options_sound_volume" text="Sound volume"/>
      <text id="options_music_volume" text="Music volume"/>
      <text id="options_full_screen" text="Full screen"/>
      <text id="options_defaults" text="Defaults"/>
      <text id="game_menu_title" text="Game menu"/>
      <text id="game_menu_back" text="Back to the game"/>
      <text id="game_menu_exit" text="Leave for the main menu"/>
      <text id="profiles_title" text="Players"/>
      <text id="profiles_new" text="New"/>
      <text id="profiles_rename" text="Rename"/>
      <text id="profiles_delete" text="Delete"/>
      <text id="profiles_back" text="Back"/>
      <text id="profiles_hint" text="Click a name to play as that player."/>
      <text id="records_title" text="Records"/>
      <text id="records_text_0" text="The book of records lies open here,"/>
      <text id="records_text_1" text="but this short story keeps no scores."/>
      <text id="records_text_2" text="What counts is the way to the end:"/>
      <text id="records_text_3" text="every puzzle solved, every hint saved."/>
      <text id="records_text_4" text="Finish the story to reach the credits."/>
      <text id="help_title" text="How to play"/>
      <text id="help_text_0" text="Look around each room and click on things."/>
      <text id="help_text_1" text="Items you pick up go into the panel below."/>
      <text id="help_text_2" text="Click an item in the panel, then where it is needed."/>
      <text id="help_text_3" text="Stuck? A hint button points at the next step."/>
      <text id="help_text_4" text="The lens starts a search that earns new hints."/>
      <text id="help_text_5" text="The button at the right of the panel opens the"/>
      <text id="help_text_6" text="game menu: volumes, full screen, the main menu."/>
      <text id="help_return" text="Back"/>
    </section>
    <section name="comics">
      <text id="comics_1_0_0" text="The note says: the next clue waits"/>
      <text id="comics_1_0_1" text="downstairs, in the garden hall."/>
      <text id="comics_1_1_0" text="I light a candle and go down"/>
      <text id="comics_1_1_1" text="the creaking stairs."/>
      <text id="comics_1_2_0" text="Behind the old door the garden hall"/>
      <text id="comics_1_2_1" text="lies green and quiet."/>
      <text id="comics_end_0_0" text="The little crown was in the chest"/>
      <text id="comics_end_0_1" text="all the time, under the dust."/>
      <text id="comics_end_1_0" text="I take it down to the study and set it"/>
      <text id="comics_end_1_1" text="on Grandfather's desk, where it belongs."/>
      <text id="comics_end_2_0" text="Morning comes. The house is quiet again,"/>
      <text id="comics_end_2_1" text="and the owl sleeps at the window."/>
    </section>
    <section name="game_menu_help">
      <text id="game_menu_help" text="How to play"/>
    </section>
  </resource>
  <resource name="ru" type="text">
    <section name="main">
      <text id="application_name" text="Тихий кабинет"/>
      <text id="exit_title" text="Выйти из игры?"/>
      <text id="exit_text_0" text="Дом подождёт."/>
      <text id="exit_text_1" text="Ваши успехи сохраняются"/>
      <text id="exit_text_2" text="при выходе."/>
      <text id="loading" text="Загрузка..."/>
      <text id="menu_title" text="Тихий кабинет"/>
      <text id="menu_start_game" text="Новая игра"/>
      <text id="menu_profile" text="Игроки"/>
      <text id="menu_options" text="Настройки"/>
      <text id="menu_records" text="Рекорды"/>
      <text id="menu_help" text="Помощь"/>
      <text id="menu_exit" text="Выход"/>
      <text id="profile_welcome" text="Здравствуйте,"/>
      <text id="profile_welcome_1" text="!"/>
      <text id="save_failed_title" text="Игра не сохранена"/>
      <text id="save_failed_text" text="Диск заполнен или недоступен для записи. Можно играть дальше."/>
      <text id="button_ok" text="ОК"/>
      <text id="button_yes" text="Да"/>
      <text id="button_no" text="Нет"/>
      <text id="button_cancel" text="Отмена"/>
      <text id="credits_0" text="Тихий кабинет"/>
      <text id="credits_1" text="Сюжет и рисунки: хранители кабинета"/>
      <text id="credits_2" text="Музыка: маленький синтезатор"/>
      <text id="credits_3" text="Движок: сделан вручную, строка за строкой"/>
      <text id="credits_4" text="Спасибо каждому любопытному гостю"/>
      <text id="credits_5" text="и сове за окном."/>
      <text id="hit_mouse_button_to_continue" text="Щёлкните, чтобы продолжить"/>
      <text id="lawyer_letter" text="Дорогой внук, ты нашёл камень. Корона ждёт наверху, на чердаке."/>
      <text id="new_profile_title" text="Новый игрок"/>
      <text id="rename_profile_title" text="Переименовать игрока"/>
      <text id="enter_your_name" text="Введите ваше имя:"/>
      <text id="profile_name_conflict_title" text="Имя занято"/>
      <text id="profile_name_conflict_text_0" text="Игрок с таким именем"/>
      <text id="profile_name_conflict_text_1" text="уже есть."/>
      <text id="profile_name_conflict_text_2" text="Выберите другое имя."/>
      <text id="delete_profile_title" text="Удалить игрока"/>
      <text id="delete_profile_text_0" text="Вы действительно хотите"/>
      <text id="delete_profile_text_1" text="удалить игрока"/>
      <text id="delete_profile_text_3" text="?"/>
      <text id="profile_error_title" text="Не сохранено"/>
      <text id="profile_error_text" text="Игроков не удалось сохранить. Ничего не изменилось."/>
    </section>
    <section name="hero">
      <text id="all_done" text="Здесь больше нечего искать."/>
      <text id="ispy3" text="Присмотрись: одна из этих вещей прячется рядом."/>
      <text id="ispy5" text="Почти получилось, ищи дальше."/>
      <text id="ispy_begin" text="Найди вещи, показанные внизу, и получишь подсказку."/>
      <text id="journal_begin" text="В моём дневнике записано всё, что я узнал."/>
      <text id="abort01" text="Так не получится."/>
      <text id="abort02" text="Нет, не туда."/>
      <text id="abort03" text="Не думаю."/>
      <text id="abort04" text="В этом нет смысла."/>
      <text id="abort05" text="Попробую что-нибудь другое."/>
    </section>
    <section name="minigames">
      <text id="notebook_chief" text="Вторник. Часы в холле опять отстают: позвонить часовщику, 812-09-43."/>
      <text id="cancel_mini_game" text="Пропустить"/>
      <text id="skip_minigame_title" text="Пропустить?"/>
      <text id="skip_minigame" text="Это стоит трёх подсказок."/>
      <text id="no_more_hints" text="Головоломку можно пропустить за три подсказки. Их дают карточки в комнатах и поиск с лупой на панели."/>
      <text id="safe_rule" text="Наберите число, затем OK. C стирает."/>
    </section>
    <section name="journal">
      <text id="diary_story" text="История"/>
      <text id="diary_pictures" text="Снимки"/>
      <text id="diary_scheme" text="Схема"/>
      <text id="diary_petition" text="Петиция"/>
      <text id="diary_view" text="Повтор"/>
      <text id="diary_story_title" text="Что было до сих пор"/>
      <text id="diary_pictures_title" text="Снимки"/>
      <text id="diary_scheme_title" text="Схема"/>
      <text id="diary_goals_title" text="Цели"/>
      <text id="comics_text_1" text="В кабинете я собрал дедушкины вещи, открыл ключом его ящик и нашёл записку."/>
      <text id="comics_text_2" text="В садовом зале я выкопал зелёный камень, а письмо за дверью позвало меня на чердак."/>
      <text id="petition" text="Петиция"/>
      <text id="petition_main" text="Мы, соседи старого дома, просим, чтобы садовый зал оставался открытым для всех, кто любит цветы."/>
      <text id="petition_1" text="Подписали садовник и пекарь."/>
      <text id="petition_2" text="Пока два имени. Учительница обещала подписать."/>
      <text id="petition_3" text="Уже три имени. Сегодня подписала учительница."/>
      <text id="petition_4" text="Четыре имени. Нужно ещё одно."/>
      <text id="petition_5" text="Все пять имён собраны. Зал остаётся открытым!"/>
      <text id="scheme_1" text="Дедушкин план дома: внизу кабинет, рядом садовый зал, а над ними чердак."/>
      <text id="scheme_2" text="На плане отмечен тайник в стене чердака."/>
      <text id="tut" text="Всё найденное попадает на панель внизу. Нажмите на предмет там, чтобы взять его в руку."/>
      <text id="ispy1" text="Каждая звезда здесь — подсказка, которую можно заработать. Найдите вещи из списка внизу, пока не вышло время."/>
      <text id="ispy2" text="Скорее: вторая звезда вот-вот пропадёт."/>
      <text id="ispy4" text="Застряли? Вернитесь на карту и попробуйте другое место."/>
      <text id="ispyexit" text="Эта кнопка прекращает поиск. Подсказки за него пропадут."/>
      <text id="tutjournal" text="Кусочек старой фотографии попал в дневник. Нажмите на дневник слева на панели, чтобы продолжить."/>
    </section>
    <section name="map">
      <text id="gate" text="Городские ворота"/>
      <text id="house" text="Родной дом"/>
      <text id="lower" text="Нижний город"/>
      <text id="bank" text="Банк"/>
      <text id="shop" text="Лавка"/>
      <text id="police" text="Полиция"/>
      <text id="museum" text="Музей"/>
      <text id="rar" text="Старая башня"/>
      <text id="cave" text="Пещера"/>
      <text id="please_wait" text="Подождите..."/>
      <text id="ispy_items_remained" text="Осталось найти:"/>
      <text id="cancel_i_spy" text="Выйти"/>
      <text id="ispy_exit" text="Выйти из поиска? Подсказки за него пропадут."/>
    </section>
    <section name="get_hint">
      <text id="star" text="Звезда"/>
      <text id="heart" text="Сердце"/>
      <text id="moon" text="Луна"/>
      <text id="bell" text="Колокол"/>
      <text id="fish" text="Рыба"/>
      <text id="leaf" text="Лист"/>
      <text id="crown" text="Корона"/>
      <text id="mushroom" text="Гриб"/>
      <text id="umbrella" text="Зонт"/>
      <text id="anchor" text="Якорь"/>
    </section>
    <section name="get_hint_2">
      <text id="star" text="Звезда"/>
      <text id="heart" text="Сердце"/>
      <text id="moon" text="Луна"/>
      <text id="bell" text="Колокол"/>
      <text id="fish" text="Рыба"/>
      <text id="leaf" text="Лист"/>
      <text id="crown" text="Корона"/>
      <text id="mushroom" text="Гриб"/>
      <text id="umbrella" text="Зонт"/>
      <text id="anchor" text="Якорь"/>
    </section>
    <section name="get_hint_3">
      <text id="star" text="Звезда"/>
      <text id="heart" text="Сердце"/>
      <text id="moon" text="Луна"/>
      <text id="bell" text="Колокол"/>
      <text id="fish" text="Рыба"/>
      <text id="leaf" text="Лист"/>
      <text id="crown" text="Корона"/>
      <text id="mushroom" text="Гриб"/>
      <text id="umbrella" text="Зонт"/>
      <text id="anchor" text="Якорь"/>
    </section>
    <section name="menu_screens">
      <text id="options_title" text="Настройки"/>
      <text id="options_sound_volume" text="Громкость звуков"/>
      <text id="options_music_volume" text="Громкость музыки"/>
      <text id="options_full_screen" text="Во весь экран"/>
      <text id="options_defaults" text="Сброс"/>
      <text id="game_menu_title" text="Меню игры"/>
      <text id="game_menu_back" text="Вернуться в игру"/>
      <text id="game_menu_exit" text="Выйти в главное меню"/>
      <text id="profiles_title" text="Игроки"/>
      <text id="profiles_new" text="Новый"/>
      <text id="profiles_rename" text="Изменить имя"/>
      <text id="profiles_delete" text="Удалить"/>
      <text id="profiles_back" text="Назад"/>
      <text id="profiles_hint" text="Щёлкните по имени, чтобы играть за него."/>
      <text id="records_title" text="Рекорды"/>
      <text id="records_text_0" text="Книга рекордов открыта здесь,"/>
      <text id="records_text_1" text="но эта история не ведёт счёта."/>
      <text id="records_text_2" text="Важен лишь путь до конца:"/>
      <text id="records_text_3" text="каждая загадка и каждая подсказка."/>
      <text id="records_text_4" text="Пройдите историю до титров!"/>
      <text id="help_title" text="Как играть"/>
      <text id="help_text_0" text="Осмотрите комнату и щёлкайте по предметам."/>
      <text id="help_text_1" text="Найденные вещи попадают на панель внизу."/>
      <text id="help_text_2" text="Щёлкните вещь на панели, затем там, где она нужна."/>
      <text id="help_text_3" text="Не знаете, что делать? Нажмите подсказку."/>
      <text id="help_text_4" text="Лупа начинает поиск, за него дают подсказки."/>
      <text id="help_text_5" text="Кнопка справа на панели открывает меню игры:"/>
      <text id="help_text_6" text="громкость, полный экран, выход в главное меню."/>
      <text id="help_return" text="Назад"/>
    </section>
    <section name="comics">
      <text id="comics_1_0_0" text="В записке сказано: следующая подсказка"/>
      <text id="comics_1_0_1" text="ждёт внизу, в садовом зале."/>
      <text id="comics_1_1_0" text="Я зажигаю свечу и спускаюсь"/>
      <text id="comics_1_1_1" text="по скрипучей лестнице."/>
      <text id="comics_1_2_0" text="За старой дверью лежит садовый зал,"/>
      <text id="comics_1_2_1" text="зелёный и тихий."/>
      <text id="comics_end_0_0" text="Маленькая корона всё это время"/>
      <text id="comics_end_0_1" text="лежала в сундуке, под пылью."/>
      <text id="comics_end_1_0" text="Я несу её вниз и ставлю"/>
      <text id="comics_end_1_1" text="на дедушкин стол, где ей и место."/>
      <text id="comics_end_2_0" text="Наступает утро. В доме снова тихо,"/>
      <text id="comics_end_2_1" text="и сова спит у окна."/>
    </section>
    <section name="game_menu_help">
      <text id="game_menu_help" text="Как играть"/>
    </section>
  </resource>
</resources>
